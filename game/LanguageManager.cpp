#include "LanguageManager.h"

#include <utility>

#include "Content.h"
#include "DeviceLanguage.h"
#include "GameSession.h"
#include "LanguageTable.h"
#include "Log.h"
#include "Scene.h"

namespace {
constexpr const char* kTablePath = "texts/languages.json";

// What the game shows when its table cannot be read: the scene's own labels stay as they are
// (they carry the English texts), and the composed texts fall back to English.
void UseEnglish(LanguageManager& m) {
    m.languageTag = "en";
    m.previousBest = "Previous Best";
    m.newbestscoreeverPraise = "New best score ever!";
    m.newmonthlybestPraise = "New best score of the month!";
    m.newweeklybestPraise = "New best score of the week!";
    m.newdailybestPraise = "New best score of the day!";
    m.newbestscoreeverDot = "NEW BEST";
    m.newmonthlybestDot = "NEW MONTHLY BEST";
    m.newweeklybestDot = "NEW WEEKLY BEST";
    m.newdailybestDot = "NEW DAILY BEST";
    m.currentbestDot = "Current Best";
    m.loadingDot = "Loading...";
}

std::string TextOf(const LanguageTexts& language, std::string_view key) {
    auto it = language.texts.find(key);
    return it == language.texts.end() ? std::string() : it->second;
}

// The scene names the labels of each key under "languageLabels" (a key not named there is the
// label of the same name); every label of the scene is drawn in the language's font.
void WriteLabels(Scene& scene, const LanguageTexts& language) {
    const Json& names = scene.value("languageLabels");
    for (const auto& [key, text] : language.texts) {
        const Json* listed = JsonRead::Member(names, key);
        if (!listed) {
            if (SceneObject* object = scene.Find(key); object && object->text()) object->text()->SetText(text);
            continue;
        }
        if (!listed->is_array()) continue;
        for (const Json& name : *listed)
            if (SceneObject* object = name.is_string() ? scene.Find(name.get<std::string>()) : nullptr;
                object && object->text())
                object->text()->SetText(text);
    }
    DrawEveryLabelIn(scene, language.font);
}
}  // namespace

void DrawEveryLabelIn(Scene& scene, const std::string& font) {
    for (const auto& root : scene.roots())
        VisitTree(*root, [&font](SceneObject& object) {
            if (TextLabel* label = object.text()) label->SetFont(font);
            return TreeStep::Continue;
        });
}

void LanguageManager::OnCreate() {
    const std::vector<LanguageTexts>& table = ShippedLanguageTable();
    if (table.empty()) {
        Log::Info(std::string("language: the texts table ") + Content::Where(kTablePath) +
                  " cannot be read; English it is");
        UseEnglish(*this);
        return;
    }
    const LanguageTexts& language = ChooseLanguage(table, DeviceLocale::Get(), Session().isMalay);
    languageTag = language.tag;
    std::pair<std::string*, const char*> strings[] = {
        {&previousBest, "previousBest"},
        {&newbestscoreeverPraise, "newbestscoreeverPraise"},
        {&newmonthlybestPraise, "newmonthlybestPraise"},
        {&newweeklybestPraise, "newweeklybestPraise"},
        {&newdailybestPraise, "newdailybestPraise"},
        {&newbestscoreeverDot, "newbestscoreeverDot"},
        {&newmonthlybestDot, "newmonthlybestDot"},
        {&newweeklybestDot, "newweeklybestDot"},
        {&newdailybestDot, "newdailybestDot"},
        {&currentbestDot, "currentbestDot"},
        {&loadingDot, "loadingDot"},
    };
    for (auto& [field, key] : strings) *field = TextOf(language, key);
    if (Scene* scene = gameObject().scene()) WriteLabels(*scene, language);
}
