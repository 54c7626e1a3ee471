#pragma once
// The driver's script language: one command per line, read into commands before anything runs, so
// a mistyped line stops the run before it starts. Engine-internal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"
#include "SafeArea.h"

enum class ScriptOp {
    Wait, Frames, UntilScene,
    Down, Move, Up, Cancel, Tap, Drag, Resize, Back,
    PauseApp, ResumeApp, Host, Language,
    Screenshot, Dump, Await, Quit, Kill,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Frames;
    int line = 0;           // 1-based line in the script file
    double seconds = 0;     // wait
    std::int64_t count = 0; // frames; scene index for until-scene
    Vec2 point;             // down, move (pixels, origin bottom-left)
    int slot = 0;           // drag
    int col = 0;
    int row = 0;
    int width = 0;          // resize (pixels)
    int height = 0;
    std::optional<Screen::PixelInsets> insets;  // resize: the new unsafe margins, when given
    std::string name;       // tap: object or handler; host: object; language: tag; screenshot, dump, await: file
    std::string handler;    // host
    std::string data;       // host: the rest of the line
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads a whole script. Blank lines and comments give no command.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, ScriptError& error);
