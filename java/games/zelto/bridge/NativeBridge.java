package games.zelto.bridge;

/**
 * The host application's way into the game. Ships with the game; the game binds its native method
 * when it starts, so the host calls it only after that.
 */
public final class NativeBridge {
    private NativeBridge() {}

    /**
     * Sends data to the handler of the live scene object named object. Any thread may send; the game
     * delivers on its main thread between frames, in the order the messages arrived.
     */
    public static native void sendMessage(String object, String handler, String data);
}
