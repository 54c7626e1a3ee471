// Which language the device's language selects, and the game scene written in it.

#include <gtest/gtest.h>

#include <filesystem>

#include "Content.h"
#include "DeviceLanguageEngine.h"
#include "GameSceneFixture.h"
#include "LanguageManager.h"
#include "LanguageTable.h"
#include "SettingsEngine.h"
#include "platform/TraceCapture.h"

namespace {
// Reads through Content, so the content folder must be set before the call. A failed read is
// reported here but does not stop the test; the caller has to check for an empty table.
std::vector<LanguageTexts> ShippedTable() {
    std::string json;
    EXPECT_TRUE(Content::ReadAll("texts/languages.json", json));
    return ReadLanguageTable(json);
}
}  // namespace

TEST(LanguageChoice, TheDeviceLanguageSelectsInTheTablesOrder) {
    // These tests have no fixture to point the game at its content, so this one does it before
    // reading the table.
    Settings::SetContentDir(std::string(ZELTO_SOURCE_DIR) + "/content");
    const std::vector<LanguageTexts> table = ShippedTable();
    ASSERT_FALSE(table.empty());
    struct Case {
        const char* deviceTag;
        bool isMalay;
        const char* chosen;
    };
    // The region is ignored for most tags, so "fr-CA" finds "fr". For Chinese it decides the
    // script: TW and HK select zh-Hant, CN and a bare "zh" select zh-Hans. A language outside the
    // table, or no tag, ends at English.
    const Case cases[] = {
        {"en", false, "en"},      {"en-GB", false, "en"},      {"nl", false, "en"},   {"fr", false, "fr"},
        {"fr-CA", false, "fr"},   {"pt-BR", false, "pt"},      {"zh", false, "zh-Hans"},
        {"zh-Hans", false, "zh-Hans"}, {"zh-CN", false, "zh-Hans"}, {"zh-Hant", false, "zh-Hant"},
        {"zh-TW", false, "zh-Hant"}, {"zh-HK", false, "zh-Hant"}, {"ja", false, "ja"}, {"th", false, "th"},
        {"xx-YY", false, "en"},   {"", false, "en"},
        // Malay only behind the flag, and only after every listed language failed.
        {"ms", false, "en"},      {"ms", true, "ms"},          {"fr", true, "fr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(table, DeviceLocale::FromTag(c.deviceTag), c.isMalay).tag, c.chosen)
            << c.deviceTag << (c.isMalay ? " (Malay flag)" : "");
}

TEST(LanguageChoice, ATableWithoutEnglishOrNotATableIsRefused) {
    EXPECT_TRUE(ReadLanguageTable("not json").empty());
    // English is what every failed choice falls back to, so a table without it is refused whole,
    // even though its French entry is well formed.
    EXPECT_TRUE(ReadLanguageTable(R"({"languages":[{"tag":"fr","font":"f","texts":{"bestTitle":"Meilleur"}}]})").empty());
    // An English entry with neither font nor texts is enough for the table to be accepted, and the
    // entries keep their order in the file.
    const auto table = ReadLanguageTable(
        R"({"languages":[{"tag":"fr","font":"f.ttf","texts":{"bestTitle":"Meilleur"}},{"tag":"en","texts":{}}]})");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].font, "f.ttf");
    EXPECT_EQ(table[0].texts.at("bestTitle"), "Meilleur");
}

// The game scene started on a French device: its fixed labels, the texts composed later, and every
// label drawn in the language's font.
TEST_F(GameSceneTest, TheGameSceneShowsTheDevicesLanguage) {
    // Set before the scene starts, because the labels are written in the device's language as it
    // loads.
    DeviceLocale::Override("fr");
    PrepareStore();
    StartGame();
    EXPECT_EQ(TextOf("bestScoreTitle"), "Meilleur");
    EXPECT_EQ(TextOf("noMoreMovesLabel"), "plus de mouvements possibles");
    EXPECT_EQ(TextOf("tapToContinue"), "Appuyez pour continuer...");
    EXPECT_EQ(TextOf("yourScoreTitle"), "Votre Score");
    // Texts composed later are not on a label yet, so they are read from the component that holds
    // them.
    const LanguageManager& language = *SceneManager::active().Find("language")->GetComponent<LanguageManager>();
    EXPECT_EQ(language.languageTag, "fr");
    EXPECT_EQ(language.previousBest, "Ancien record");
    EXPECT_EQ(language.newdailybestPraise, "Nouveau meilleur score de la journée!");
    EXPECT_EQ(language.loadingDot, "Chargement...");
    // This label shows a number, not a translated text, yet it must get the language's font too.
    EXPECT_EQ(SceneManager::active().Find("currentScoreText")->text()->font(), "fonts/NotoSans-Bold.ttf");

    // Thai names a different font file from French, so a second start shows that the font follows
    // the language.
    Restart();
    DeviceLocale::Override("th");
    PrepareStore();
    StartGame();
    EXPECT_EQ(SceneManager::active().Find("bestScoreTitle")->text()->font(), "fonts/NotoSansThai-Bold.ttf");
}

TEST_F(GameSceneTest, AnUnreadableTableLeavesTheGameInEnglish) {
    TempFolder content;
    // The real scenes, pictures and fonts are linked in, so that the game scene can load and only
    // the texts table is broken.
    for (const char* folder : {"scenes", "pictures", "fonts"})
        std::filesystem::create_directory_symlink(std::filesystem::path(ZELTO_SOURCE_DIR) / "content" / folder,
                                                  content.path() / folder);
    // Cut off after the key, so the file exists and can be read but is not valid JSON.
    content.Write("texts/languages.json", "{\"languages\":");
    Settings::SetContentDir(content.path().string());
    DeviceLocale::Override("fr");
    // Capturing starts before the scene loads, since the broken table is reported during loading.
    // It must be reported once, not once per label.
    TraceCapture trace;
    PrepareStore();
    StartGame();
    EXPECT_EQ(trace.logLines("texts table").size(), 1u);
    EXPECT_EQ(TextOf("bestScoreTitle"), "Best");
    // The French device setting has no effect without a table. The label above and this member,
    // which serves texts composed later, must both hold English that did not come from the file.
    const LanguageManager& language = *SceneManager::active().Find("language")->GetComponent<LanguageManager>();
    EXPECT_EQ(language.newbestscoreeverDot, "NEW BEST");
}
