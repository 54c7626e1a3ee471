/*
 * Drains SDL's event queue and passes each event on to Input, BackKey, Screen or the pause
 * callback. Mouse and finger share one touch: mouseDown_ and fingerDown_ are never both true, and
 * whichever was pressed first shuts the other out until it is released or cancelled. Events that
 * may have cost the window its picture only set lostPicture_, which stays set until
 * TakeLostPicture clears it.
 */
#include "EventPump.h"

#include "BackKey.h"
#include "Device.h"
#include "Input.h"
#include "InputEngine.h"
#include "ScreenEngine.h"

namespace {
// SDL measures a finger's y downwards from the top, so it is flipped: on a screen 800 pixels high,
// y = 0.25 becomes 600.
Vec2 FingerToPixels(const SDL_TouchFingerEvent& finger) {
    return {finger.x * static_cast<float>(Screen::width()), (1 - finger.y) * static_cast<float>(Screen::height())};
}
}  // namespace

EventPump::EventPump(SDL_Window* window, SDL_Renderer* renderer, std::function<void(bool)> setPaused)
    : window_(window), renderer_(renderer), setPaused_(std::move(setPaused)) {}

// The queue is emptied even after a quit event; Handle only ever sets the flag, so a later event
// cannot take the quit back.
bool EventPump::Pump() {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, quit);
    return !quit;
}

void EventPump::UpdateScreenSize() {
    int width = 0;
    int height = 0;
    // When the query fails or reports an empty output, Screen keeps its last size.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 && width > 0 && height > 0)
        Screen::SetSize(width, height);
}

Vec2 EventPump::WindowToPixels(int x, int y) const {
    // With high-DPI windows the drawable has more pixels than the window has units.
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // A window size of 0 divides as 1. For a 400x300 window with 800x600 pixels both scales are 2,
    // so a click at (100, 50) lands at (200, 500).
    float sx = static_cast<float>(Screen::width()) / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    float sy = static_cast<float>(Screen::height()) / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    return {static_cast<float>(x) * sx, static_cast<float>(windowHeight - y) * sy};
}

// Ends a held touch whose release may not arrive. With both flags cleared, a release that does
// come later is dropped instead of ending the touch twice.
void EventPump::CancelTouch() {
    if (mouseDown_ || fingerDown_) Input::QueueCancel();
    mouseDown_ = false;
    fingerDown_ = false;
}

void EventPump::Handle(const SDL_Event& event, bool& quit) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelTouch();
            setPaused_(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            // A phone gives the window a new surface on coming back: it starts out empty.
            lostPicture_ = true;
            setPaused_(false);
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event.window);
            break;
        // Android reports its back key as AC_BACK; Escape stands for it on desktop. A key held
        // down repeats, but one hold is one press.
        case SDL_KEYDOWN:
            if (!event.key.repeat &&
                (event.key.keysym.scancode == SDL_SCANCODE_AC_BACK || event.key.keysym.sym == SDLK_ESCAPE))
                BackKey::Queue();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            lostPicture_ = true;
            break;
        // The mouse stands for the first touch; touches that SDL also reports as mouse events
        // arrive again as finger events below.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
            mouseDown_ = true;
            Input::QueueDown(WindowToPixels(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Movement with no accepted press behind it is mere hovering.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            Input::QueueMove(WindowToPixels(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            Input::QueueUp(WindowToPixels(event.button.x, event.button.y));
            break;
        // Only the first finger plays; finger coordinates are fractions of the window.
        case SDL_FINGERDOWN:
            // SDL_MOUSE_TOUCHID marks finger events that SDL made from the mouse, which the cases
            // above have handled already.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_ || mouseDown_) break;
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            Input::QueueDown(FingerToPixels(event.tfinger));
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // finger_ means something only while fingerDown_ is set. A second finger still resting
            // when the first lifts does not take over; it must be pressed anew.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || event.tfinger.fingerId != finger_) break;
            if (event.type == SDL_FINGERUP) {
                fingerDown_ = false;
                Input::QueueUp(FingerToPixels(event.tfinger));
            } else {
                Input::QueueMove(FingerToPixels(event.tfinger));
            }
            break;
        default:
            break;
    }
}

void EventPump::HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            CancelTouch();
            setPaused_(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            lostPicture_ = true;
            setPaused_(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            lostPicture_ = true;
            // Asks the renderer again, because the event carries window units, not pixels.
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            lostPicture_ = true;
            break;
        default:
            break;
    }
}
