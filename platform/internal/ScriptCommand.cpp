/*
 * Turns script text into a list of commands, stopping at the first line it cannot read.
 * ParseScript cuts the text into lines, takes each line's first word and looks it up in kSyntax;
 * the row found there supplies the operation, the argument shape that ReadArgs checks, and the
 * usage text for the error. The helpers pass string views into the caller's text and shorten them
 * as they go, while ScriptCommand copies what it keeps into its own strings, so the commands may
 * outlive the text. Nothing is executed here.
 */
#include "ScriptCommand.h"

#include <array>

#include "NumberText.h"
#include "PixelInsetsText.h"
#include "ScreenEngine.h"

namespace {
// Eleven and a half days of game time: longer waits are typing errors, and far longer ones would
// overflow the frame count.
constexpr double kMaxWaitSeconds = 1e6;

enum class Args {
    None,
    Seconds,  // a number from 0 to kMaxWaitSeconds
    Count,    // an integer >= 0
    Point,    // X Y in pixels
    Cell,     // SLOT COL ROW
    Size,     // W H in pixels, each at least 1, then optionally TOP/BOTTOM/LEFT/RIGHT margins
    Text,     // the rest of the line, comment stripped: a name or a file
    Message,  // OBJECT HANDLER and the rest of the line verbatim
};

// One row of the command table. The views point at string literals, so they stay valid for the
// whole run.
struct Syntax {
    std::string_view word;
    ScriptOp op;
    Args args;
    std::string_view usage;
};

// A new command needs a row here, a ScriptOp value and a case in the driver's Execute. The array's
// size is deduced from the rows.
constexpr std::array kSyntax{
    Syntax{"wait", ScriptOp::Wait, Args::Seconds, "wait SECONDS"},
    Syntax{"frames", ScriptOp::Frames, Args::Count, "frames N"},
    Syntax{"until-scene", ScriptOp::UntilScene, Args::Count, "until-scene INDEX"},
    Syntax{"down", ScriptOp::Down, Args::Point, "down X Y"},
    Syntax{"move", ScriptOp::Move, Args::Point, "move X Y"},
    Syntax{"up", ScriptOp::Up, Args::None, "up"},
    Syntax{"cancel", ScriptOp::Cancel, Args::None, "cancel"},
    Syntax{"tap", ScriptOp::Tap, Args::Text, "tap NAME"},
    Syntax{"drag", ScriptOp::Drag, Args::Cell, "drag SLOT COL ROW"},
    Syntax{"resize", ScriptOp::Resize, Args::Size, "resize W H [T/B/L/R]"},
    Syntax{"back", ScriptOp::Back, Args::None, "back"},
    Syntax{"pause-app", ScriptOp::PauseApp, Args::None, "pause-app"},
    Syntax{"resume-app", ScriptOp::ResumeApp, Args::None, "resume-app"},
    Syntax{"host", ScriptOp::Host, Args::Message, "host OBJECT HANDLER [DATA]"},
    Syntax{"language", ScriptOp::Language, Args::Text, "language TAG"},
    Syntax{"screenshot", ScriptOp::Screenshot, Args::Text, "screenshot FILE.png"},
    Syntax{"dump", ScriptOp::Dump, Args::Text, "dump FILE.json"},
    Syntax{"await", ScriptOp::Await, Args::Text, "await FILE"},
    Syntax{"quit", ScriptOp::Quit, Args::None, "quit"},
    Syntax{"kill", ScriptOp::Kill, Args::None, "kill"},
};

// Carriage return counts as a blank, so a file with CRLF line ends reads like one with LF. Newline
// is absent because ParseScript has already split on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimFront(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimFront(s);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word of `rest`.
std::string_view NextWord(std::string_view& rest) {
    // An empty result means that only blanks were left, which callers use as the end of the line.
    // For " 10 20" the word is "10" and rest becomes " 20".
    rest = TrimFront(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// A '#' that starts a word starts a comment.
std::string_view StripComment(std::string_view s) {
    // "shot#1.png" keeps its '#', while "a.png # final" is cut to "a.png ", whose trailing blank
    // the caller must still remove.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || IsSpace(s[i - 1]))) return s.substr(0, i);
    return s;
}

bool ToInt(std::string_view text, int& out) {
    std::int64_t value = 0;
    // The range check makes the cast to int lossless; out is untouched on failure.
    if (!NumberText::ToInt64(text, value) || value < -1000000 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

bool ToFloat(std::string_view text, float& out) {
    double value = 0;
    if (!NumberText::ToDouble(text, value)) return false;
    out = static_cast<float>(value);
    return true;
}

// Reads the arguments of one command from `rest` into `cmd`.
bool ReadArgs(Args args, std::string_view rest, ScriptCommand& cmd) {
    // Must come before StripComment, which would cut the data at a '#'.
    if (args == Args::Message) {
        cmd.name = NextWord(rest);
        cmd.handler = NextWord(rest);
        // DATA may hold anything, '#' and spaces included; only the separating blanks go.
        std::string_view data = TrimFront(rest);
        while (!data.empty() && data.back() == '\r') data.remove_suffix(1);
        cmd.data = data;
        return !cmd.name.empty() && !cmd.handler.empty();
    }
    rest = StripComment(rest);
    if (args == Args::Text) {
        // Inner blanks survive, so "tap Play Button" names "Play Button".
        cmd.name = Trim(rest);
        return !cmd.name.empty();
    }
    std::array<std::string_view, 4> words{};
    std::size_t n = 0;
    for (std::string_view w = NextWord(rest); !w.empty(); w = NextWord(rest)) {
        // A fifth word has no room in the array. A fourth is stored, then fails the counts below,
        // since no shape takes more than three.
        if (n == words.size()) return false;
        words[n++] = w;
    }
    switch (args) {
        case Args::None:
            return n == 0;
        case Args::Seconds:
            // A NaN would fail these comparisons too.
            return n == 1 && NumberText::ToDouble(words[0], cmd.seconds) && cmd.seconds >= 0 &&
                   cmd.seconds <= kMaxWaitSeconds;
        case Args::Count:
            return n == 1 && NumberText::ToInt64(words[0], cmd.count) && cmd.count >= 0;
        case Args::Point:
            return n == 2 && ToFloat(words[0], cmd.point.x) && ToFloat(words[1], cmd.point.y);
        case Args::Cell:
            return n == 3 && ToInt(words[0], cmd.slot) && ToInt(words[1], cmd.col) && ToInt(words[2], cmd.row);
        case Args::Size:
            if (n == 3) {
                Screen::PixelInsets insets;
                if (!ParsePixelInsets(words[2], insets)) return false;
                // Set only when the third word is given; otherwise insets stays empty and the
                // driver leaves the current margins alone.
                cmd.insets = insets;
            }
            return (n == 2 || n == 3) && ToInt(words[0], cmd.width) && ToInt(words[1], cmd.height) &&
                   cmd.width > 0 && cmd.height > 0 && cmd.width <= Screen::kMaxSide && cmd.height <= Screen::kMaxSide;
        case Args::Text:
        case Args::Message:
            break;
    }
    return false;
}

const Syntax* FindSyntax(std::string_view word) {
    // The match is exact and case-sensitive: "Wait" is unknown.
    for (const Syntax& s : kSyntax)
        if (s.word == word) return &s;
    return nullptr;
}
}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, ScriptError& error) {
    // Some editors start a UTF-8 file with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline needs its own case, because npos + 1 wraps to 0 and the
        // loop would never end. With "up\nback", 3 characters go first, then the remaining 4.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        std::string_view rest = line;
        std::string_view word = NextWord(rest);
        if (word.empty() || word.front() == '#') continue;
        const Syntax* syntax = FindSyntax(word);
        if (!syntax) {
            error = {lineNumber, "unknown command '" + std::string(word) + "'"};
            return false;
        }
        ScriptCommand cmd;
        cmd.op = syntax->op;
        cmd.line = lineNumber;
        if (!ReadArgs(syntax->args, rest, cmd)) {
            error = {lineNumber, "bad arguments, expected: " + std::string(syntax->usage)};
            return false;
        }
        // Commands are appended, so after a failure out still holds those from the lines before
        // the bad one.
        out.push_back(std::move(cmd));
    }
    return true;
}
