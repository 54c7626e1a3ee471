/*
 * Turns the argument list into an AppOptions, or into a one-line error at the first argument it
 * cannot accept. The loop handles bare flags itself; an option on the TakesValue list consumes the
 * next argument, which ParseValue checks and stores. On failure the values stored so far stay in
 * the output, and a repeated option keeps its last value. The rule that spans two options is
 * tested after the loop, so their order does not matter.
 */
#include "AppOptions.h"

#include <initializer_list>
#include <string_view>

#include "NumberText.h"
#include "PixelInsetsText.h"
#include "ScreenEngine.h"

namespace {
constexpr int kMaxScreenSide = Screen::kMaxSide;
// The --dt error text spells this bound out by hand, so the two must change together.
constexpr double kMinDt = 0.0001;

// Splits at the first 'x': 1080x1920 gives 1080 and 1920. Both outputs are written only after both
// sides pass, so a bad value leaves them untouched.
bool ParseScreen(std::string_view text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    std::int64_t w = 0;
    std::int64_t h = 0;
    if (!NumberText::ToInt64(text.substr(0, x), w) || !NumberText::ToInt64(text.substr(x + 1), h)) return false;
    // Tested in 64 bits, before the casts, so a huge number cannot wrap into a valid int. Zero is
    // refused here because a stored 0 means the mode's default size.
    if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Checks the value of one known option and stores it; false with `error` set when it is bad.
bool ParseValue(std::string_view option, const std::string& value, AppOptions& out, std::string& error) {
    // Returns false so that a branch can set the error and leave in one statement.
    auto bad = [&](const char* expected) {
        error = std::string(option) + ": expected " + expected + ", got '" + value + "'";
        return false;
    };
    if (option == "--dt") {
        double dt = 0;
        // A frame longer than a second would make every animation jump; nobody means that.
        // Shorter frames would make a wait of a few seconds run for ever.
        if (!NumberText::ToDouble(value, dt) || dt < kMinDt || dt > 1) return bad("SECONDS in [0.0001, 1]");
        out.dt = static_cast<float>(dt);
    } else if (option == "--screen") {
        if (!ParseScreen(value, out.screenWidth, out.screenHeight)) return bad("WIDTHxHEIGHT in pixels");
    } else if (option == "--safe-insets") {
        Screen::PixelInsets insets;
        if (!ParsePixelInsets(value, insets)) return bad("TOP/BOTTOM/LEFT/RIGHT in pixels");
        out.safeInsets = insets;
    } else if (option == "--now") {
        LocalDateTime now;
        if (!LocalClock::Parse(value.c_str(), now)) return bad("YYYY-MM-DDTHH:MM:SS");
        out.now = now;
    } else if (option == "--seed") {
        std::uint64_t seed = 0;
        if (!NumberText::ToUint64(value, seed)) return bad("a non-negative integer");
        // An explicit 0 is still a set value: it fixes the seed of a windowed run, which otherwise
        // takes one from the clock.
        out.seed = seed;
    } else if (value.empty()) {
        // Must stay ahead of the plain text options below: they would store an empty string, which
        // the application reads as the option not being given.
        return bad("a value");
    } else if (option == "--data-dir") {
        out.dataDir = value;
    } else if (option == "--lang") {
        out.lang = value;
    } else if (option == "--score-server") {
        out.scoreServer = value;
    } else if (option == "--ca-file") {
        out.caFile = value;
    } else if (option == "--content-dir") {
        out.contentDir = value;
    } else if (option == "--script") {
        out.script = value;
    } else if (option == "--trace") {
        out.trace = value;
    }
    return true;
}

// Must name the same options as ParseValue. One listed only here would have its value accepted and
// dropped; one handled only there would be reported as unknown.
bool TakesValue(std::string_view option) {
    for (std::string_view known : {"--dt", "--screen", "--safe-insets", "--data-dir", "--lang", "--now", "--seed", "--score-server",
                                   "--ca-file", "--content-dir", "--script", "--trace"})
        if (option == known) return true;
    return false;
}
}  // namespace

bool ParseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "--headless") {
            out.headless = true;
            continue;
        }
        if (option == "--quit-after-first-frame") {
            out.quitAfterFirstFrame = true;
            continue;
        }
        if (option == "--check-still-frames") {
            out.checkStillFrames = true;
            continue;
        }
        if (option == "--help" || option == "-h") {
            // Parsing goes on, so a bad option after --help still fails the call.
            out.help = true;
            continue;
        }
        if (!TakesValue(option)) {
            error = "unknown option '" + std::string(option) + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(option) + ": missing value";
            return false;
        }
        // The next argument is taken whatever it looks like: "--trace --headless" names a trace
        // file "--headless" and leaves the run windowed.
        if (!ParseValue(option, argv[++i], out, error)) return false;
    }
    // The check runs beside the headless loop, on an offscreen target of its own.
    if (out.checkStillFrames && !out.headless) {
        error = "--check-still-frames: only with --headless";
        return false;
    }
    return true;
}

// The default sizes and frame time in this text are copies of constants in App.cpp and must follow
// them.
const char* AppUsage() {
    return "usage: zelto [options]\n"
           "  --headless               no window and no sound device; frames run back to back\n"
           "  --dt SECONDS             frame duration (default 1/60; a window measures it otherwise)\n"
           "  --screen WxH             screen size in pixels (default 1080x1920 headless, 540x960 windowed)\n"
           "  --safe-insets T/B/L/R    the screen's unsafe margins in pixels (a notch, the gesture bar)\n"
           "  --data-dir DIR           folder of prefs.json\n"
           "  --lang TAG               device language, e.g. fr, pt-BR, zh-Hant\n"
           "  --now YYYY-MM-DDTHH:MM:SS  local date and time at start\n"
           "  --seed N                 random seed (default 0 headless, time-based windowed)\n"
           "  --score-server URL       base address of the score server\n"
           "  --ca-file PATH           certificate bundle to trust for HTTPS\n"
           "  --content-dir DIR        folder of the game's content (default: content/ beside the game)\n"
           "  --script FILE            run a driver script\n"
           "  --trace FILE             write the run trace (JSON Lines)\n"
           "  --quit-after-first-frame quit as soon as the first frame is on screen (start-up timing)\n"
           "  --check-still-frames     headless: fail at the first frame a window would wrongly skip as still\n";
}
