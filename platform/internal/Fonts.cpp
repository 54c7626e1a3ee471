#include "Fonts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ContentRWops.h"
#include "Content.h"
#include "EngineContext.h"
#include "Json.h"
#include "Log.h"
#include "SceneObject.h"
#include "TextMeasure.h"
#include "TrueTypeLibrary.h"

namespace {
// Beyond this a size is bad scene data, not a design; it would only exhaust memory.
constexpr int kMaxPixelSize = 1000;

// The fonts opened for one way of rasterising: plain letters, or their outlines, which the font
// library strokes per font handle, so outlines get handles of their own and plain labels stay plain.
struct FontSet {
    TTF_Font* defaultFont = nullptr;
    bool defaultLoaded = false;
    // By the label's font path as written in the scene; a font that cannot be opened maps to the default.
    std::unordered_map<std::string, TTF_Font*> byPath;

    void Close(const TrueTypeLibrary& ttf) {
        for (auto& [path, font] : byPath)
            if (font && font != defaultFont) ttf.closeFont(font);
        if (defaultFont) ttf.closeFont(defaultFont);
        defaultFont = nullptr;
        defaultLoaded = false;
        byPath.clear();
    }
};

struct FontLibrary {
    ~FontLibrary() { Close(); }

    void Close() {
        if (initialised) {
            plain.Close(*ttf);
            outlines.Close(*ttf);
            ttf->quit();
        }
        initialised = failed = false;
        scripts.reset();
    }

    // Set once initialised: a font is opened only through it, so every open font has it.
    const TrueTypeLibrary* ttf = nullptr;
    bool initialised = false;
    bool failed = false;
    FontSet plain;
    FontSet outlines;
    // content/fonts/scripts.json, read at the first font opened.
    std::optional<Json> scripts;
};

FontLibrary& Library() { return EngineContext::Current().Get<FontLibrary>(); }

bool EnsureInitialised() {
    FontLibrary& lib = Library();
    if (lib.initialised) return true;
    if (lib.failed) return false;
    std::string problem;
    lib.ttf = LoadTrueTypeLibrary(problem);
    if (!lib.ttf || lib.ttf->init() != 0) {
        Log::Info("text: the font library cannot start: " + (lib.ttf ? std::string(TTF_GetError()) : problem));
        lib.failed = true;
        return false;
    }
    lib.initialised = true;
    return true;
}

// The font library's calls; only once EnsureInitialised has succeeded.
const TrueTypeLibrary& Ttf() { return *Library().ttf; }

// Labels without a font of their own; shipped with its licence beside it.
constexpr const char* kDefaultFont = "fonts/DejaVuSans-Bold.ttf";

// Fonts whose script needs shaping of its own (Thai stacks vowels and tone marks over its
// consonants) are named with their ISO 15924 script in content/fonts/scripts.json.
std::string ScriptOf(const std::string& relPath) {
    std::optional<Json>& scripts = Library().scripts;
    if (!scripts) {
        std::string text;
        scripts = Content::ReadAll("fonts/scripts.json", text) ? JsonRead::Parse(text) : Json();
    }
    return JsonRead::Text(JsonRead::Member(*scripts, relPath));
}

// Opened at 40 pixels; every use sets its own size. The font owns the stream from then on.
TTF_Font* OpenFont(const std::string& relPath) {
    SDL_RWops* stream = Content::OpenRWops(relPath);
    TTF_Font* font = stream ? Ttf().openFontRw(stream, 1, 40) : nullptr;
    if (const std::string script = font ? ScriptOf(relPath) : std::string(); !script.empty() &&
                                                                          Ttf().setFontScriptName(font, script.c_str()) != 0)
        Log::Info("text: font " + relPath + " cannot shape the script " + script + ": " + TTF_GetError());
    return font;
}

TTF_Font* DefaultFont(FontSet& set) {
    if (!set.defaultLoaded) {
        set.defaultLoaded = true;
        set.defaultFont = OpenFont(kDefaultFont);
        if (!set.defaultFont)
            Log::Info("text: default font " + Content::Where(kDefaultFont) + " cannot be opened: " + TTF_GetError());
    }
    return set.defaultFont;
}

// The font of `set` for a label at `pixelSize`, or nullptr when there is none.
TTF_Font* FontFor(FontSet& set, const TextLabel& label, int pixelSize) {
    if (!EnsureInitialised()) return nullptr;
    TTF_Font* font = nullptr;
    if (label.font().empty()) {
        font = DefaultFont(set);
    } else if (auto it = set.byPath.find(label.font()); it != set.byPath.end()) {
        font = it->second;
    } else {
        font = OpenFont(label.font());
        if (!font) {
            Log::Info("text: font " + Content::Where(label.font()) + " cannot be opened (" + TTF_GetError() + "); using the default font");
            font = DefaultFont(set);
        }
        set.byPath.emplace(label.font(), font);
    }
    if (font && Ttf().setFontSize(font, pixelSize) != 0) return nullptr;
    return font;
}

// The label's text in white with `font`, lines aligned as the label says.
SDL_Surface* RenderWith(TTF_Font* font, const TextLabel& label) {
    int align = label.align() == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : label.align() == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                    : TTF_WRAPPED_ALIGN_CENTER;
    Ttf().setFontWrappedAlign(font, align);
    // A wrap length of 0 breaks lines only at the text's own line breaks.
    SDL_Surface* surface = Ttf().renderUtf8BlendedWrapped(font, label.text().c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) Log::Info(std::string("text: cannot render \"") + label.text() + "\": " + TTF_GetError());
    return surface;
}

int LineWidth(TTF_Font* font, std::string_view line) {
    int width = 0;
    std::string text(line);
    if (Ttf().sizeUtf8(font, text.c_str(), &width, nullptr) != 0) return 0;
    return width;
}
}  // namespace

float MeasureTextWidth(const TextLabel& label) {
    if (label.text().empty() || !(label.fontSize() > 0)) return 0;
    // Measured at one pixel per UI unit, so the width does not depend on the screen.
    int reference = std::clamp(static_cast<int>(std::lround(label.fontSize())), 1, kMaxPixelSize);
    TTF_Font* font = FontFor(Library().plain, label, reference);
    if (!font) return 0;
    int widest = 0;
    std::string_view rest = label.text();
    while (true) {
        std::size_t end = rest.find('\n');
        widest = std::max(widest, LineWidth(font, rest.substr(0, end)));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return static_cast<float>(widest) * label.fontSize() / static_cast<float>(reference);
}

namespace Fonts {
SDL_Surface* RenderLabel(const TextLabel& label, int pixelSize) {
    if (label.text().empty() || pixelSize < 1) return nullptr;
    TTF_Font* font = FontFor(Library().plain, label, std::min(pixelSize, kMaxPixelSize));
    return font ? RenderWith(font, label) : nullptr;
}

SDL_Surface* RenderOutline(const TextLabel& label, int pixelSize, int outlinePixels) {
    if (label.text().empty() || pixelSize < 1 || outlinePixels < 1) return nullptr;
    TTF_Font* font = FontFor(Library().outlines, label, std::min(pixelSize, kMaxPixelSize));
    if (!font) return nullptr;
    // As for sizes, beyond this a width is bad scene data.
    const int width = std::min(outlinePixels, kMaxPixelSize);
    // Setting the width drops the font's stroked glyphs: set only when it changes.
    if (Ttf().getFontOutline(font) != width) Ttf().setFontOutline(font, width);
    return RenderWith(font, label);
}

void CloseAll() { Library().Close(); }
}  // namespace Fonts
