package android.util;

/**
 * Stands in for Android's log, with the two methods the app's Java uses, so that its sources build
 * and run on a desktop JVM. Lines are kept for the tests to read instead of reaching a system log.
 */
public final class Log {
    private static final StringBuilder lines = new StringBuilder();

    private Log() {}

    public static int i(String tag, String msg) { return keep("I", tag, msg); }

    public static int w(String tag, String msg, Throwable tr) { return keep("W", tag, msg + ": " + tr); }

    /** The lines logged since last asked, one "LEVEL/TAG: message" a line. */
    public static synchronized String takeLines() {
        String out = lines.toString();
        lines.setLength(0);
        return out;
    }

    private static synchronized int keep(String level, String tag, String msg) {
        lines.append(level).append('/').append(tag).append(": ").append(msg).append('\n');
        return msg.length();
    }
}
