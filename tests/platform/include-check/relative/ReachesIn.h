#pragma once
// A game header that walks out of its folder into the engine's internals.
#include "../../../../platform/internal/SceneHost.h"
