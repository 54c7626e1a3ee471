#include "GameSession.h"

namespace {
// The game's one piece of process-wide state; everything else that outlives a scene is in it.
GameSession session;
}  // namespace

GameSession& Session() { return session; }

void StartFreshSession() { session = GameSession{}; }
