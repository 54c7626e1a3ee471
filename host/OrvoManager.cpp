/*
 * Passes the game's requests to one host object, whose handle Initialize stores in the session's
 * HostLink. Requests such as banners, analytics events and vibration fetch that handle through
 * HostObjectFor and do nothing when it is 0. Answers that come later are not returned here:
 * rewarded outcomes and the remote configuration reach AdManager and Analytics, and the queries
 * here read what those two have kept. GetSafeArea checks the host's answer before using it.
 */
#include "OrvoManager.h"

#include <cstdint>

#include "AdManager.h"
#include "Analytics.h"
#include "GameSession.h"
#include "HostBridge.h"
#include "Log.h"
#include "SafeAreaReply.h"
#include "Scene.h"

namespace {
// A banner is 200 pixels high on the 1920-pixel screen it was designed for.
constexpr float kBannerHeightAt1920 = 200;
constexpr float kBannerDesignHeight = 1920;
}  // namespace

void OrvoManager::Initialize() {
    HostLink& link = Session().host;
    if (link.isInitialized) return;
    link.isInitialized = true;
    // AddComponent runs OnCreate at once, which names the object and registers its handlers, so
    // both receivers can be found before the host object exists.
    SceneManager::active().CreateObject("").AddComponent<AdManager>();
    SceneManager::active().CreateObject("").AddComponent<Analytics>();
    link.orvoManager = HostBridge::CreateObject("games.orvo.android.OrvoManager");
}

// The log line names the skipped call; 0 is free to mean none because handles start at 1.
int OrvoManager::HostObjectFor(const char* method) {
    const int host = Session().host.orvoManager;
    if (host == 0) Log::Info(std::string("host: ") + method + " before the host object exists");
    return host;
}

// Reads the handle directly, so a call before Initialize is dropped without a log line.
void OrvoManager::ShowInterstitial() {
    if (const int host = Session().host.orvoManager) HostBridge::Call(host, "ShowInterstitial");
}

void OrvoManager::PlayRewarded(RewardedCallback callback) {
    HostLink& link = Session().host;
    // Stored before the host is asked, so the outcome finds it; it replaces the callback of an
    // earlier play.
    link.onRewardedCompleted = std::move(callback);
    if (AdManager::instance) AdManager::instance->RewardedStarted();
    if (link.orvoManager != 0) HostBridge::Call(link.orvoManager, "ShowRewarded");
}

bool OrvoManager::RewardedPlaying() { return AdManager::instance && AdManager::instance->RewardedIsPlaying(); }

bool OrvoManager::RewardedAvailable() { return AdManager::instance && AdManager::instance->RewardedAvailable(); }

void OrvoManager::ShowBanner() {
    if (int host = HostObjectFor("ShowBanner")) HostBridge::Call(host, "ShowBanner");
}

void OrvoManager::HideBanner() {
    if (int host = HostObjectFor("HideBanner")) HostBridge::Call(host, "HideBanner");
}

void OrvoManager::PutBannerOnTop() {
    if (int host = HostObjectFor("PutBannerOnTop")) HostBridge::Call(host, "PutBannerOnTop");
}

float OrvoManager::GetBannerHeight() {
    // A screen 2400 pixels high gives 2400 * 200 / 1920 = 250 pixels.
    return static_cast<float>(Screen::height()) * kBannerHeightAt1920 / kBannerDesignHeight;
}

// Push notifications need nothing from the game: the host registers on its own.
void OrvoManager::RegisterFCM() {}

void OrvoManager::FBDeepLinkCallback(const std::string& data) {
    if (int host = HostObjectFor("FBDeferredAppLink")) HostBridge::Call(host, "FBDeferredAppLink", {data});
}

void OrvoManager::SetFirebaseUserProperty(const std::string& property, const std::string& value) {
    if (int host = HostObjectFor("SetFirebaseUserProperty"))
        HostBridge::Call(host, "SetFirebaseUserProperty", {property, value});
}

void OrvoManager::LogFirebaseEvent(const std::string& eventName) {
    if (int host = HostObjectFor("LogFirebaseEvent")) HostBridge::Call(host, "LogFirebaseEvent", {eventName});
}

void OrvoManager::IAP(int microAmount, const std::string& currency, const std::string& transactionId) {
    if (int host = HostObjectFor("IAP")) HostBridge::Call(host, "IAP", {microAmount, currency, transactionId});
}

// Empty until a configuration has arrived; IsRemoteConfigReady tells that from a configuration
// that is itself empty.
std::string OrvoManager::GetRemoteConfig() { return Analytics::instance ? Analytics::instance->remoteConfigJSON : ""; }

bool OrvoManager::IsRemoteConfigReady() { return Analytics::instance && Analytics::instance->remoteConfigFetched; }

void OrvoManager::Vibrate(int ms) {
    if (int host = HostObjectFor("Vibrate")) HostBridge::Call(host, "Vibrate", {ms});
}

void OrvoManager::ShowNativeReview() {
    if (int host = HostObjectFor("ShowNativeReview")) HostBridge::Call(host, "ShowNativeReview");
}

bool OrvoManager::IsConnected() {
    int host = HostObjectFor("getConnected");
    // Without a host object the answer is false, the same as offline.
    return host != 0 && HostBridge::CallBool(host, "getConnected");
}

PixelRect OrvoManager::GetSafeArea() {
    const PixelRect platformArea = Screen::safeArea();
    int host = HostObjectFor("GetSafeArea");
    if (host == 0) return platformArea;
    const std::string reply = HostBridge::CallString(host, "GetSafeArea");
    if (reply.empty()) return platformArea;
    const std::optional<ScreenInsets> insets = ParseSafeAreaReply(reply);
    if (!insets) {
        Log::Info("host: GetSafeArea answered \"" + reply + "\", not four insets: the platform's safe area is used");
        return platformArea;
    }
    // Summed in 64 bits: an answer of huge insets must be refused, not wrapped round.
    const std::int64_t width = Screen::width();
    const std::int64_t height = Screen::height();
    const bool negative = insets->left < 0 || insets->right < 0 || insets->top < 0 || insets->bottom < 0;
    // Insets that add up to the whole side are refused too, as they would leave no area: 1000 and
    // 920 on a height of 1920. While the screen has no size, every answer is refused.
    if (negative || std::int64_t(insets->left) + insets->right >= width ||
        std::int64_t(insets->top) + insets->bottom >= height) {
        Log::Info("host: GetSafeArea answered \"" + reply + "\", insets that do not fit the screen: the platform's safe area is used");
        return platformArea;
    }
    // The rectangle starts at the bottom-left, so y is the bottom inset. On a screen of 1080 by
    // 1920, "80/40/0/0" gives x 0, y 40, width 1080 and height 1800.
    return {static_cast<float>(insets->left), static_cast<float>(insets->bottom),
            static_cast<float>(width - insets->left - insets->right),
            static_cast<float>(height - insets->top - insets->bottom)};
}
