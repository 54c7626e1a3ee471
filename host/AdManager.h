#pragma once
// Hears what the host reports about rewarded advertisements. One per process, on the object named
// "AdManager" that the host addresses; it survives scene changes and a later duplicate destroys
// itself. Created by OrvoManager::Initialize.

#include <string>

#include "SingleInstance.h"

class AdManager : public SingleInstance<AdManager> {
public:
    // Up to two rewarded advertisements reported loaded and not yet used.
    bool rewardedLoaded1 = false;
    bool rewardedLoaded2 = false;
    // Asked for, and its outcome has not arrived yet.
    bool rewardedPlaying = false;

    void OnCreate() override;

    // Host messages; their text is not read.
    void OnRewardedLoaded(const std::string& data);
    void OnRewardedCompleted(const std::string& data);
    void OnRewardedClosed(const std::string& data);
    void ShowGDPRConsent(const std::string& data);

    // Hands the outcome to the callback of the latest PlayRewarded, if there is one.
    void OnRewardedFinished(bool status);

    bool RewardedAvailable() const { return rewardedLoaded1 || rewardedLoaded2; }
    bool RewardedIsPlaying() const { return rewardedPlaying; }
    // A play begins: it uses up one loaded advertisement.
    void RewardedStarted();
};
