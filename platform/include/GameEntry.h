#pragma once
// Implemented by the game: registers its scene list and component types before the first scene loads.

void RegisterGame();
