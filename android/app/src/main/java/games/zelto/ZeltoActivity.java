package games.zelto;

import org.libsdl.app.SDLActivity;

/**
 * The game's one screen. SDL's activity owns the surface, the input and the sound; it loads the
 * libraries named here in this order and runs SDL_main from the last, the game itself.
 */
public class ZeltoActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // The C++ runtime first (the game and SDL_ttf's shaper share it), the game's libzelto.so last.
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "zelto"};
    }
}
