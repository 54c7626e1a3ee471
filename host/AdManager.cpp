/*
 * Keeps two loaded flags and one playing flag in step with the host's messages. RewardedStarted,
 * called from OrvoManager::PlayRewarded, sets the playing flag and uses up a loaded one; the
 * completed or closed message that follows passes the outcome to the stored callback and clears
 * the playing flag.
 */
#include "AdManager.h"

#include "GameSession.h"
#include "OrvoManager.h"

void AdManager::OnCreate() {
    if (!ClaimInstance()) return;
    gameObject().SetName("AdManager");
    gameObject().RegisterMessageHandler("OnRewardedLoaded", [this](const std::string& d) { OnRewardedLoaded(d); });
    gameObject().RegisterMessageHandler("OnRewardedCompleted", [this](const std::string& d) { OnRewardedCompleted(d); });
    gameObject().RegisterMessageHandler("OnRewardedClosed", [this](const std::string& d) { OnRewardedClosed(d); });
    gameObject().RegisterMessageHandler("ShowGDPRConsent", [this](const std::string& d) { ShowGDPRConsent(d); });
}

// Fills the first free flag, so two reports set both and a third changes nothing.
void AdManager::OnRewardedLoaded(const std::string&) {
    if (rewardedLoaded1)
        rewardedLoaded2 = true;
    else
        rewardedLoaded1 = true;
}

// The first of completed and closed decides the play; the other finds nothing playing.
void AdManager::OnRewardedCompleted(const std::string&) {
    if (!rewardedPlaying) return;
    OnRewardedFinished(true);
    rewardedPlaying = false;
}

void AdManager::OnRewardedClosed(const std::string&) {
    if (!rewardedPlaying) return;
    OnRewardedFinished(false);
    rewardedPlaying = false;
}

// The host asks for consent itself; the game has nothing to add.
void AdManager::ShowGDPRConsent(const std::string&) {}

void AdManager::OnRewardedFinished(bool status) {
    if (const RewardedCallback& callback = Session().host.onRewardedCompleted) callback(status);
}

void AdManager::RewardedStarted() {
    rewardedPlaying = true;
    // With both set, only the first is cleared, so RewardedAvailable still answers true.
    if (rewardedLoaded1)
        rewardedLoaded1 = false;
    else if (rewardedLoaded2)
        rewardedLoaded2 = false;
}
