// SDL's entry point: on desktop this is the program's main; on Android SDL's Java activity calls
// it under the name SDL_main once the native library is loaded.
#include <SDL_main.h>

#include "App.h"
#include "EngineContext.h"
#include "GameEntry.h"

int main(int argc, char* argv[]) {
    // Made before the game registers its scenes, gone after the run: the game's own state comes
    // and goes inside it.
    EngineContext engine;
    RegisterGame();
    return RunApp(argc, argv);
}
