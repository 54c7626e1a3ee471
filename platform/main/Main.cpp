/*
 * Registers the game, then lets RunApp run with the command line.
 */
#include "App.h"
#include "GameEntry.h"

int main(int argc, char** argv) {
    RegisterGame();
    return RunApp(argc, argv);
}
