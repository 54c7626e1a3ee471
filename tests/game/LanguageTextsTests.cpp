// The translation table of content/texts/ against the fonts of content/fonts/: every language has
// every text, texts that share a row agree, and no text draws an empty box in its language's font.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "DeviceLanguage.h"
#include "GameSession.h"
#include "LoadingText.h"

namespace {
const std::string kContent = std::string(ZELTO_SOURCE_DIR) + "/content/";

const nlohmann::json& Table() {
    static const nlohmann::json table = [] {
        std::ifstream file(kContent + "texts/languages.json");
        return nlohmann::json::parse(file);
    }();
    return table;
}

// Code points of a UTF-8 text; the table is written by hand, so a broken sequence is a fault too.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) throw std::runtime_error("bad UTF-8 in \"" + text + "\"");
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) throw std::runtime_error("bad UTF-8 in \"" + text + "\"");
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// Every label text written in a scene file: the texts no language replaces, which every
// language's font must draw as well (captions such as "X" or "OK", the title's words).
void CollectSceneTexts(const nlohmann::json& node, std::vector<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        if (const auto text = node.find("text"); text != node.end() && text->is_object() && text->contains("text"))
            out.emplace_back(node.value("name", "?"), (*text)["text"].get<std::string>());
        for (const auto& [key, value] : node.items()) CollectSceneTexts(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectSceneTexts(value, out);
    }
}

std::vector<std::pair<std::string, std::string>> SceneTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const char* scene : {"boot", "startscene", "game"}) {
        std::ifstream file(kContent + "scenes/" + scene + ".json");
        CollectSceneTexts(nlohmann::json::parse(file), texts);
    }
    return texts;
}

// The shaper draws Thai SARA AM as NIKHAHIT and SARA AA, so those glyphs must be there too.
std::vector<char32_t> GlyphsDrawn(const std::string& text) {
    std::vector<char32_t> points;
    for (char32_t point : CodePoints(text)) {
        points.push_back(point);
        if (point == U'\u0E33') points.insert(points.end(), {U'\u0E4D', U'\u0E32'});
    }
    return points;
}
}  // namespace

TEST(LanguageTexts, TableHoldsEveryLanguageInTheOrderTheyAreTested) {
    // Malay is tried after every listed language and before the English fallback.
    const std::vector<std::string> expected = {"fr", "es", "pt", "de", "it", "ru", "zh-Hant", "zh-Hans",
                                               "vi", "pl", "hu", "th", "ko", "tr", "ro", "id",
                                               "bg", "el", "cs", "ja", "ms", "en"};
    std::vector<std::string> tags;
    for (const auto& language : Table()["languages"]) tags.push_back(language["tag"]);
    EXPECT_EQ(tags, expected);
}

TEST(LanguageTexts, EveryLanguageHasEveryKeyAndSharedRowsAgree) {
    const auto& labels = Table()["labels"];
    const auto& strings = Table()["strings"];
    ASSERT_EQ(labels.size(), 26u);
    ASSERT_EQ(strings.size(), 11u);
    std::set<std::string> keys;
    for (const auto& key : labels) keys.insert(key.get<std::string>());
    for (const auto& key : strings) keys.insert(key.get<std::string>());
    // The game's own labels beyond those: the pause menu's privacy link, title and captions, and
    // the rate prompt's question.
    for (const auto& key : Table()["ownLabels"]) keys.insert(key.get<std::string>());
    ASSERT_EQ(keys.size(), 44u) << "a key is listed twice";

    for (const auto& language : Table()["languages"]) {
        const std::string tag = language["tag"];
        const auto& texts = language["texts"];
        std::set<std::string> present;
        for (const auto& [key, text] : texts.items()) {
            present.insert(key);
            EXPECT_FALSE(text.get<std::string>().empty()) << tag << " " << key;
        }
        EXPECT_EQ(present, keys) << tag;
        for (const auto& row : Table()["sameText"])
            for (const auto& key : row)
                EXPECT_EQ(texts.value(key.get<std::string>(), ""), texts.value(row[0].get<std::string>(), ""))
                    << tag << ": " << key << " differs from " << row[0];
    }
}

TEST(LanguageTexts, LoadingTextsAreTheOnesTheTitleSceneShows) {
    for (const auto& language : Table()["languages"]) {
        const std::string tag = language["tag"];
        Session().isMalay = tag == "ms";
        EXPECT_EQ(LoadingTextFor(DeviceLocale::FromTag(tag)), language["texts"]["loadingText"].get<std::string>()) << tag;
    }
    StartFreshSession();
}

TEST(LanguageTexts, EveryCharacterHasAGlyphInItsLanguagesFont) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // Captions are followed by ": " and a score; ranks and shares come with "#" and "%".
    const std::string numbers = "0123456789%#+-.,: ";
    for (const auto& language : Table()["languages"]) {
        const std::string tag = language["tag"];
        const std::string path = kContent + language["font"].get<std::string>();
        TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
        ASSERT_NE(font, nullptr) << tag << ": " << path << ": " << TTF_GetError();
        std::vector<std::pair<std::string, std::string>> texts = SceneTexts();
        texts.emplace_back("numbers", numbers);
        for (const auto& [key, text] : language["texts"].items()) texts.emplace_back(key, text.get<std::string>());
        for (const auto& [key, text] : texts)
            for (char32_t point : GlyphsDrawn(text))
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, point))
                    << tag << " " << key << ": no glyph for U+" << std::hex << std::uppercase
                    << static_cast<unsigned>(point) << " in " << path;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}
