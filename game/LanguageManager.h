#pragma once
// The game scene's texts in the device's language: the fixed labels get their translation, and
// the texts that other code composes at run time wait in the string fields below. The table and
// each language's font are content (content/texts/languages.json).

#include <string>

#include "Component.h"

class Scene;

// Every label of `scene`, hidden ones too, drawn in `font`: a scene shows the device's language in
// one face, the one that has every glyph of that language.
void DrawEveryLabelIn(Scene& scene, const std::string& font);

class LanguageManager : public Component {
public:
    std::string previousBest;
    std::string newbestscoreeverPraise;
    std::string newmonthlybestPraise;
    std::string newweeklybestPraise;
    std::string newdailybestPraise;
    std::string newbestscoreeverDot;
    std::string newmonthlybestDot;
    std::string newweeklybestDot;
    std::string newdailybestDot;
    std::string currentbestDot;
    std::string loadingDot;
    // The language whose texts are shown ("en" when the table cannot be read).
    std::string languageTag;

    // Filled at creation, not at scene start, because the game controller reads them while it
    // starts and the order of start-ups is not fixed.
    void OnCreate() override;
};
