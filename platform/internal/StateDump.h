#pragma once
// The driver's "dump": the active scene, the game's own members, and the shown texts. Engine-internal.

#include "Json.h"

Json BuildStateDump();
