package org.libsdl.app;

/**
 * Stands in for SDL's activity, with what the game's activity overrides, so that javac can check
 * the app's sources here. SDL's own class comes from its source tree in the Android build.
 */
public class SDLActivity {
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
