#pragma once
// The texts of the game scene that other code composes at run time. The fixed labels of the scene
// carry their English texts in the scene itself.

#include <string>

#include "Component.h"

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

    // Filled at creation, not at scene start, because the game controller reads them while it
    // starts and the order of start-ups is not fixed.
    void OnCreate() override;
};
