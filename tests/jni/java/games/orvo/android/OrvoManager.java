package games.orvo.android;

import games.zelto.bridge.NativeBridge;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

// The host application as the game's JNI bridge sees it, for the bridge's tests: records every call
// with its arguments, answers the two questions, throws when told to, and reports a rewarded
// advertisement from a thread of its own, as the real host's advertising callbacks do.
// Methods in lower case after the host's are the tests' controls, not host calls.
public class OrvoManager {
    private final StringBuilder calls = new StringBuilder();
    // Every string that crossed the bridge into or out of a host call: the native side must not
    // keep any of them alive once the call returns.
    private final List<WeakReference<String>> crossed = new ArrayList<>();
    private String failure;
    private Thread sender;

    public void ShowInterstitial() { record("ShowInterstitial"); }
    public void ShowRewarded() {
        record("ShowRewarded");
        sender = new Thread(() -> {
            NativeBridge.sendMessage("AdManager", "OnRewardedLoaded", "1");
            NativeBridge.sendMessage("AdManager", "OnRewardedCompleted", Thread.currentThread().getName());
            NativeBridge.sendMessage("OrvoManager", "RemoteConfigCallback", "{\"title\":\"\u00e9\ud83d\ude42\"}");
            NativeBridge.sendMessage("AdManager", "OnRewardedClosed", null);
        }, "ad-callbacks");
        sender.start();
    }
    public void LogFirebaseEvent(String eventName) { record("LogFirebaseEvent", crossing(eventName)); }
    public void SetFirebaseUserProperty(String property, String value) {
        record("SetFirebaseUserProperty", crossing(property), crossing(value));
    }
    public void Vibrate(int ms) { record("Vibrate", Integer.toString(ms)); }
    public void IAP(int microAmount, String currency, String transactionId) {
        record("IAP", Integer.toString(microAmount), crossing(currency), crossing(transactionId));
    }
    public String GetSafeArea() {
        record("GetSafeArea");
        return crossing(new String("80/40/0/0"));
    }
    public boolean getConnected() {
        record("getConnected");
        return true;
    }
    public String echo(String text) {
        record("echo", crossing(text));
        return text;
    }

    public void failNextCall(String message) { failure = message; }
    public String takeCalls() {
        String out = calls.toString();
        calls.setLength(0);
        return out;
    }
    public void awaitMessages() throws InterruptedException {
        if (sender != null) sender.join();
    }
    public String reachableStrings() {
        System.gc();
        int alive = 0;
        for (WeakReference<String> s : crossed) if (s.get() != null) ++alive;
        return alive + " of " + crossed.size();
    }

    private void record(String method, String... args) {
        calls.append(method).append('(');
        for (int i = 0; i < args.length; ++i) calls.append(i == 0 ? "" : ",").append(escaped(args[i]));
        calls.append(")\n");
        if (failure != null) {
            String message = failure;
            failure = null;
            throw new IllegalStateException(message);
        }
    }

    private String crossing(String s) {
        crossed.add(new WeakReference<>(s));
        return s;
    }

    // Beyond printable ASCII as UTF-16 code units, so a test sees exactly what the bridge made of its text.
    private static String escaped(String s) {
        StringBuilder out = new StringBuilder();
        for (char c : s.toCharArray()) out.append(c >= 32 && c < 127 ? Character.toString(c) : String.format("\\u%04x", (int) c));
        return out.toString();
    }
}

// A host whose services cannot start: its constructor throws.
class UnavailableHost {
    UnavailableHost() {
        throw new IllegalStateException("host services unavailable");
    }
}
