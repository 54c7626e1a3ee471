#pragma once
// The game's way to the native host application's services: advertisements, banners, analytics
// events and user properties, purchase reports, deferred app links, in-app review, vibration,
// connectivity, safe-area insets and remote configuration. A facade of static calls; what it
// keeps for the process (HostLink) is in the game session. The host answers later through
// messages to the receivers AdManager and Analytics.

#include <functional>
#include <string>

#include "Device.h"

using RewardedCallback = std::function<void(bool success)>;

// What the bridge keeps for the process.
struct HostLink {
    bool isInitialized = false;
    // Handle of the host object; 0 while there is none.
    int orvoManager = 0;
    // The callback of the latest PlayRewarded.
    RewardedCallback onRewardedCompleted;
};

class OrvoManager {
public:
    // Creates the receivers and the host object once per process; later calls do nothing.
    static void Initialize();

    // Advertisements. The game neither waits nor pauses for an interstitial.
    static void ShowInterstitial();
    // The outcome arrives later, as callback(true) when the player watched it to the end.
    static void PlayRewarded(RewardedCallback callback);
    static bool RewardedPlaying();
    static bool RewardedAvailable();
    static void ShowBanner();
    static void HideBanner();
    static void PutBannerOnTop();
    // The banner's height in pixels: it scales with the screen's height.
    static float GetBannerHeight();

    // Analytics, purchases, app links.
    static void RegisterFCM();
    static void FBDeepLinkCallback(const std::string& data);
    static void SetFirebaseUserProperty(const std::string& property, const std::string& value);
    static void LogFirebaseEvent(const std::string& eventName);
    static void IAP(int microAmount, const std::string& currency, const std::string& transactionId);
    static std::string GetRemoteConfig();
    static bool IsRemoteConfigReady();

    // The device.
    static void Vibrate(int ms);
    static void ShowNativeReview();
    static bool IsConnected();
    // The part of the screen free of notches and system bars, in pixels from the bottom-left:
    // the host's insets when it reports them, else the platform's own rectangle.
    static PixelRect GetSafeArea();

private:
    // The host object for a call that needs Initialize to have run; 0, with a log line, before it.
    static int HostObjectFor(const char* method);
};
