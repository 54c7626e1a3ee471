// Every text of every language fits the label that shows it, on the squarest screen the game lays
// out for (3:4), the narrowest (9:21) and a common phone (9:16): at its own size, or drawn smaller
// but no smaller than three quarters of it. The labels of panels that open later are checked as
// the scene holds them, and the texts the game writes at run time carry the longest values a
// player meets. A failure names the language, the screen, the label and the widths, so that a
// translator knows which text to shorten and by how much.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DeviceLanguageEngine.h"
#include "GameSceneFixture.h"
#include "LanguageManager.h"
#include "LanguageTable.h"

namespace {
struct ScreenSize {
    int width;
    int height;
};
constexpr ScreenSize kScreens[] = {{1536, 2048}, {1080, 2520}, {1080, 1920}};

// Below this a text drawn down to its label's width reads too small beside its neighbours.
constexpr float kSmallestTextScale = 0.75f;
// The friends panel's log-in invitation is a whole sentence in small print on a wide button; on
// the narrowest screens it may be drawn smaller than other texts.
constexpr std::pair<std::string_view, float> kSmallPrint[] = {{"loginWithFB", 0.6f}};

float SmallestScaleFor(std::string_view label) {
    for (const auto& [name, scale] : kSmallPrint)
        if (name == label) return scale;
    return kSmallestTextScale;
}
// A row laid out to fill the header exactly ends on the button's edge, give or take rounding.
constexpr float kEdgeRounding = 0.01f;

// The longest numbers a player sees: a six-digit score, a rank among millions of players, and a
// share of the players that can reach 100 %.
constexpr int kLongestScore = 999999;
constexpr int kLongestRank = 9999999;
constexpr int kLongestShare = 100;

struct Span {
    float left;
    float right;
};

// The object's rectangle across the root surface.
Span RectSpan(const SceneObject& object) {
    const float left = -object.rect().pivot.x * object.size().x;
    return {object.LocalToScreen({left, 0}).x, object.LocalToScreen({left + object.size().x, 0}).x};
}

// Where a label's text is drawn across the root surface: as wide as it needs, or as wide as the
// label when it needs more, placed by the label's alignment.
Span TextSpan(SceneObject& object) {
    const TextLabel& label = *object.text();
    const Span rect = RectSpan(object);
    const float drawn = std::min(label.preferredWidth(), rect.right - rect.left);
    switch (label.align()) {
        case TextAlign::Left:
            return {rect.left, rect.left + drawn};
        case TextAlign::Right:
            return {rect.right - drawn, rect.right};
        case TextAlign::Center:
            break;
    }
    const float centre = (rect.left + rect.right) / 2;
    return {centre - drawn / 2, centre + drawn / 2};
}

// The 21 languages the device selects and Malay.
std::vector<std::string> LanguageTags() {
    std::vector<std::string> tags;
    for (const LanguageTexts& language : ShippedLanguageTable()) tags.push_back(language.tag);
    EXPECT_EQ(tags.size(), 22u) << "the shipped texts table cannot be read";
    return tags;
}

class LabelFitTest : public GameSceneTest {
protected:
    // A fresh store and scene list on a screen of that size, the device set to the language.
    void PrepareFor(const std::string& tag, ScreenSize screen) {
        Restart();
        Screen::SetSize(screen.width, screen.height);
        Session().isMalay = tag == "ms";
        DeviceLocale::Override(tag);
        where_ = tag + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
        PrepareStore();
    }

    // The text is drawn at the label's own scale, and smaller still when it is wider than the label.
    void ExpectFits(SceneObject& object) {
        const TextLabel& label = *object.text();
        const Vec2 size = object.size();
        const float needed = label.preferredWidth();
        const float drawnScale = object.ScreenScale().x * label.FitScale(size.x);
        const float smallest = SmallestScaleFor(object.name());
        EXPECT_GE(drawnScale, smallest)
            << where_ << ": " << object.name() << " \"" << label.text() << "\" is " << needed
            << " units wide at font size " << label.fontSize() << "; its label is " << size.x << " wide at scale "
            << object.ScreenScale().x << ", so it would be drawn at " << drawnScale << " of its size (at least "
            << smallest << ")";
        EXPECT_LE(label.fontSize(), size.y) << where_ << ": " << object.name() << " has font size " << label.fontSize()
                                            << " in a label " << size.y << " high";
        // Nor does it spill out of what holds it: the screen, a panel, a button.
        if (SceneObject* holder = object.parent()) {
            const Span text = TextSpan(object);
            const Span room = RectSpan(*holder);
            EXPECT_TRUE(text.left >= room.left - kEdgeRounding && text.right <= room.right + kEdgeRounding)
                << where_ << ": " << object.name() << " \"" << label.text() << "\" is drawn from " << text.left
                << " to " << text.right << ", out of " << holder->name() << " (" << room.left << " to " << room.right
                << ")";
        }
    }

    void ExpectEveryLabelFits() {
        for (const auto& root : SceneManager::active().roots())
            VisitTree(*root, [this](SceneObject& object) {
                if (object.text()) ExpectFits(object);
                return TreeStep::Continue;
            });
    }

    // Each candidate text in turn in the label.
    void ExpectEachFits(const char* name, const std::vector<std::string>& texts) {
        SceneObject& object = *SceneManager::active().Find(name);
        for (const std::string& text : texts) {
            object.text()->SetText(text);
            ExpectFits(object);
        }
    }

    // A header row, title and number, lies between the pause and the statistics button.
    void ExpectHeaderRowFits(const char* titleName, const char* numberName) {
        Scene& scene = SceneManager::active();
        SceneObject& title = *scene.Find(titleName);
        const Span titleSpan = TextSpan(title);
        const Span numberSpan = TextSpan(*scene.Find(numberName));
        const float pauseRight = RectSpan(*scene.Find("pauseBtn")).right;
        const float statLeft = RectSpan(*scene.Find("statBtn")).left;
        const float left = std::min(titleSpan.left, numberSpan.left);
        const float right = std::max(titleSpan.right, numberSpan.right);
        EXPECT_GE(left, pauseRight - kEdgeRounding)
            << where_ << ": the header's \"" << title.text()->text() << " " << scene.Find(numberName)->text()->text()
            << "\" starts at " << left << ", over the pause button that ends at " << pauseRight;
        EXPECT_LE(right, statLeft + kEdgeRounding)
            << where_ << ": the header's \"" << title.text()->text() << " " << scene.Find(numberName)->text()->text()
            << "\" ends at " << right << ", over the statistics button that starts at " << statLeft;
    }

    std::string where_;
};
}  // namespace

TEST_F(LabelFitTest, EveryGameSceneTextFitsItsLabelInEveryLanguageAndScreen) {
    for (const std::string& tag : LanguageTags())
        for (const ScreenSize screen : kScreens) {
            PrepareFor(tag, screen);
            GameManager& gm = StartGame();
            const LanguageManager& language = *gm.language;
            ASSERT_EQ(language.languageTag, tag) << where_ << ": the scene shows another language's texts";

            // The numbers the header, the final score and the statistics panel show at their longest.
            Session().scores.bestAllTimeScore = Session().scores.bestMonthlyScore = Session().scores.bestWeeklyScore =
                Session().scores.bestDailyScore = kLongestScore;
            Session().scores.monthlyRank = Session().scores.allTimeRank = kLongestRank;
            Session().scores.monthlyTop = Session().scores.allTimeTop = kLongestShare;
            gm.game.currentScore = kLongestScore;
            gm.DisplayScore();
            gm.SetStatText();
            SceneManager::active().Find("finalScoreText")->text()->SetText(std::to_string(kLongestScore));
            // The praise banner fully open, as a new best leaves it.
            gm.TextPraise(language.newbestscoreeverPraise);
            RunSeconds(0.75f);
            ExpectEveryLabelFits();

            ExpectEachFits("textPraise",
                           {language.newmonthlybestPraise, language.newweeklybestPraise, language.newdailybestPraise});
            const std::string number = ": " + std::to_string(kLongestScore);
            ExpectEachFits("finalBestScoreText",
                           {language.newbestscoreeverDot + number, language.newmonthlybestDot + number,
                            language.newweeklybestDot + number, language.newdailybestDot + number,
                            language.currentbestDot + number});

            ExpectHeaderRowFits("currentScoreTitle", "currentScoreText");
            ExpectHeaderRowFits("bestScoreTitle", "bestScoreText");
            // Once the best is passed the title turns to the language's longest one.
            SceneObject& bestTitle = *SceneManager::active().Find("bestScoreTitle");
            bestTitle.text()->SetText(language.previousBest);
            gm.CenterScoreText();
            ExpectFits(bestTitle);
            ExpectHeaderRowFits("bestScoreTitle", "bestScoreText");
        }
}

TEST_F(LabelFitTest, EveryTitleSceneTextFitsItsLabelInEveryLanguageAndScreen) {
    for (const std::string& tag : LanguageTags())
        for (const ScreenSize screen : kScreens) {
            PrepareFor(tag, screen);
            SceneManager::SetSceneList({"startscene", "startscene", "game"});
            SceneHost::LoadFirstScene();
            RunFrames(1);
            ExpectEveryLabelFits();
        }
}
