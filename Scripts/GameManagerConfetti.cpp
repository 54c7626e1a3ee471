// The confetti shower that celebrates a new best. There is no confetti yet: a shower asked for
// shows nothing and holds nothing back.

#include "GameManager.h"

void GameManager::InitiateConfettis() {}

void GameManager::SendConfettis(bool /*autodisappear*/) {}
