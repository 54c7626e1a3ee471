#pragma once
// The headless driver: runs a script of touches, waits, host messages, screenshots and dumps
// against the running game, one command per line (see README.md). Engine-internal.

#include <string>

// What the driver needs from the application loop.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Runs one frame; false when the run must end at once (the window was closed).
    virtual bool RunFrame() = 0;
    // The fixed frame duration, or 0 when frames take the time they really took.
    virtual float fixedDt() const = 0;
    // Renders the current frame into a PNG file; false with `error` set when it cannot.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    // Application pause as the platform would report it.
    virtual void SetAppPaused(bool paused) = 0;
    // The screen changes to this size in pixels, as a resized window or a rotated phone reports it.
    virtual void ResizeScreen(int width, int height) = 0;
};

// Runs the script in `path`. True when the run should end as a quit does (the script ended, said
// quit, or the window was closed); false when the script could not go on: "FILE:LINE: message"
// has then been printed to stderr. `kill` ends the process from inside.
bool RunScript(const std::string& path, ScriptHost& host);
