#pragma once
// The command line of the application. Engine-internal: only App and its tests include this.

#include <cstdint>
#include <optional>
#include <string>

#include "LocalClock.h"
#include "SafeArea.h"

struct AppOptions {
    bool headless = false;
    std::optional<float> dt;  // fixed frame duration; unset: 1/60 headless, measured in a window
    int screenWidth = 0;      // 0: the mode's default size
    int screenHeight = 0;
    std::optional<Screen::PixelInsets> safeInsets;  // unset: the platform's own safe area
    std::string dataDir;      // empty: the platform's folder for app data
    std::string lang;
    std::optional<LocalDateTime> now;
    std::optional<std::uint64_t> seed;
    std::string scoreServer;
    std::string caFile;  // empty: the bundle fixed by the build
    std::string contentDir;
    std::string script;
    std::string trace;
    bool quitAfterFirstFrame = false;  // for start-up timing: quit once the first frame is on screen
    bool checkStillFrames = false;  // headless: every frame a window would skip as still is worked out and compared
    bool help = false;
};

// Fills `out` from argv[1..]; on a bad option returns false with a one-line reason in `error`.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);

// The usage text printed for --help and after a bad option.
const char* AppUsage();
