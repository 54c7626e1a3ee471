// The statistics panel: the player's period bests and, on two sub-panels that slide up over them,
// the standings the score server reported and a friends list that stays empty.

#include <array>
#include <string>

#include "GameManager.h"
#include "LocalClock.h"
#include "GameSession.h"
#include "LanguageManager.h"
#include "SoundManager.h"
#include "Time.h"

// Outside the anonymous namespace: the slide's coroutine frame holds one.
struct StatLayout {
    Vec2 ranking;
    Vec2 friends;
    bool showBestScoreBtn, showRankingBtn, showFriendsBtn;
};

namespace {
// By selected sub-panel: 0 best scores, 1 ranking, 2 friends. Each slides up by 300 units over the
// one before it; the header of the one shown is hidden.
constexpr std::array<StatLayout, 3> kStatLayouts{{
    {{0, -395}, {0, -495}, false, true, true},
    {{0, -95}, {0, -495}, true, false, true},
    {{0, -95}, {0, -195}, true, true, false},
}};

// A sub-panel slides in a fifth of a second.
constexpr float kStatSlideRate = 5;
}  // namespace

void GameManager::ToggleStatContainer() {
    if (containerAnimation) return;
    containerAnimation = true;
    if (statContainer->activeSelf()) {
        StartSequence(HideContainer(statContainer, statBody));
    } else {
        // Opened past midnight or into a new week or month, it shows that period's bests.
        Session().scores.FollowClock(LocalClock::Now());
        SetStatText();
        // The panel always opens on the best scores, whatever it was left on.
        currentStatContainer = 0;
        const StatLayout& layout = kStatLayouts[0];
        statRankingBtn->SetActive(layout.showRankingBtn);
        statFriendsBtn->SetActive(layout.showFriendsBtn);
        statBestScoreBtn->SetActive(layout.showBestScoreBtn);
        statRankingContainer->rect().anchoredPosition = layout.ranking;
        statFriendsContainer->rect().anchoredPosition = layout.friends;
        StartSequence(ShowContainer(statContainer, statBody));
    }
    sound->PlaySound("woosh", 0.4f);
}

void GameManager::SetStatText() {
    const ScoreManager& book = Session().scores;
    statAllTimeScoreText->SetText(std::to_string(book.bestAllTimeScore));
    statDailyScoreText->SetText(std::to_string(book.bestDailyScore));
    statWeeklyScoreText->SetText(std::to_string(book.bestWeeklyScore));
    statMonthlyScoreText->SetText(std::to_string(book.bestMonthlyScore));
    monthlyRankText->SetText(std::to_string(book.monthlyRank));
    allTimeRankText->SetText(std::to_string(book.allTimeRank));
    monthlyTopText->SetText(std::to_string(book.monthlyTop) + "%");
    allTimeTopText->SetText(std::to_string(book.allTimeTop) + "%");
    loadingFBFriends->AddText().SetText(language->loadingDot);
    loadingFBFriends->SetActive(true);
}

void GameManager::DisplayStatContainer(int index) {
    if (index == currentStatContainer || containerAnimation) return;
    containerAnimation = true;
    currentStatContainer = index;
    StartSequence(DisplayingStatContainer());
}

Sequence GameManager::DisplayingStatContainer() {
    const StatLayout& layout = kStatLayouts[static_cast<std::size_t>(currentStatContainer)];
    const Vec2 rankingFrom = statRankingContainer->rect().anchoredPosition;
    const Vec2 friendsFrom = statFriendsContainer->rect().anchoredPosition;
    statBestScoreBtn->SetActive(layout.showBestScoreBtn);
    statRankingBtn->SetActive(layout.showRankingBtn);
    statFriendsBtn->SetActive(layout.showFriendsBtn);
    float t = 0;
    while (t < 1) {
        const float eased = poofCurve.Evaluate(t);
        statRankingContainer->rect().anchoredPosition = rankingFrom + (layout.ranking - rankingFrom) * eased;
        statFriendsContainer->rect().anchoredPosition = friendsFrom + (layout.friends - friendsFrom) * eased;
        t += kStatSlideRate * Time::deltaTime();
        co_await NextFrame();
    }
    statRankingContainer->rect().anchoredPosition = layout.ranking;
    statFriendsContainer->rect().anchoredPosition = layout.friends;
    containerAnimation = false;
}

// Signing in to see friends' scores is not offered; the button stays for the panel's look.
void GameManager::FBLogin() {}
