#pragma once
// Turns the window's SDL events into touches, back-key presses, application pauses and screen size
// changes.
// Engine-internal.

#include <SDL.h>

#include <functional>
#include <utility>

#include "Math.h"

class EventPump {
public:
    // `setPaused` is told when the application goes to the background (true) and comes back (false).
    EventPump(SDL_Window* window, SDL_Renderer* renderer, std::function<void(bool)> setPaused);

    // Handles every pending event; false when the application must quit.
    bool Pump();
    // Reads the renderer's size into Screen.
    void UpdateScreenSize();
    // Whether the window lost its picture since the last call (uncovered, renderer reset), so the
    // next frame must be drawn even when nothing in the scenes changed.
    bool TakeLostPicture() { return std::exchange(lostPicture_, false); }

private:
    void Handle(const SDL_Event& event, bool& quit);
    void HandleWindow(const SDL_WindowEvent& event);
    // Window coordinates (origin top-left, window units) to pixels with the origin at the bottom-left.
    Vec2 WindowToPixels(int x, int y) const;
    void CancelTouch();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::function<void(bool)> setPaused_;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    bool lostPicture_ = false;
};
