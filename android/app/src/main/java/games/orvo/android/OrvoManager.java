package games.orvo.android;

import android.util.Log;
import games.zelto.bridge.NativeBridge;

/**
 * The host's services as this build of the app has them: none. The real class belongs to the host
 * application (advertising, analytics, purchases, review, vibration, connectivity, insets); this
 * one keeps its methods, names and signatures, so that the game finds every call it makes, and
 * answers each as a host without that service would: nothing shown, nothing sent, no connection
 * known, no insets of its own. Every call is logged; none throws.
 */
public class OrvoManager {
    private static final String TAG = "zelto-host";

    public OrvoManager() {
        Log.i(TAG, "no host services in this build: advertisements, analytics and purchases are left out");
    }

    public void ShowInterstitial() { skipped("ShowInterstitial"); }

    /**
     * No advertisement can play, so the play ends at once as one closed before its end: the game
     * would otherwise wait for an outcome for the rest of the process.
     */
    public void ShowRewarded() {
        skipped("ShowRewarded");
        try {
            NativeBridge.sendMessage("AdManager", "OnRewardedClosed", "");
        } catch (UnsatisfiedLinkError unbound) {
            Log.w(TAG, "the game's bridge is not bound: the rewarded play stays open", unbound);
        }
    }

    public void FBDeferredAppLink(String data) { skipped("FBDeferredAppLink"); }
    public void SetFirebaseUserProperty(String property, String value) { skipped("SetFirebaseUserProperty " + property); }
    public void LogFirebaseEvent(String eventName) { skipped("LogFirebaseEvent " + eventName); }
    public void Vibrate(int ms) { skipped("Vibrate " + ms + " ms"); }
    public void IAP(int microAmount, String currency, String transactionId) { skipped("IAP " + transactionId); }
    public void ShowNativeReview() { skipped("ShowNativeReview"); }
    public void ShowBanner() { skipped("ShowBanner"); }
    public void HideBanner() { skipped("HideBanner"); }
    public void PutBannerOnTop() { skipped("PutBannerOnTop"); }

    /** No insets of the host's own: the empty answer leaves the game on the platform's safe area. */
    public String GetSafeArea() {
        skipped("GetSafeArea");
        return "";
    }

    /** No connectivity service: a connection that cannot be seen is not reported. */
    public boolean getConnected() {
        skipped("getConnected");
        return false;
    }

    private static void skipped(String call) {
        Log.i(TAG, call + ": no such service in this build");
    }
}
