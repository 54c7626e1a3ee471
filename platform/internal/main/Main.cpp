// SDL's entry point: on desktop this is the program's main; on Android SDL's Java activity calls
// it under the name SDL_main once the native library is loaded.
#include <SDL_main.h>

#include "App.h"
#include "GameEntry.h"

int main(int argc, char* argv[]) {
    RegisterGame();
    return RunApp(argc, argv);
}
