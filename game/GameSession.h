#pragma once
// What the game holds for as long as its process runs, across every scene and never stored as
// such: the start flag, the two audio switches, the language flag, the score book, the host
// bridge's link and the language table read from the content. One object, so that a new process
// is one fresh session: tests start each case on one.

#include "LanguageTable.h"
#include "OrvoManager.h"
#include "ScoreManager.h"

struct GameSession {
    // Set when the first game or the tutorial starts: only the first regular game brings an
    // interstitial.
    bool gameHasStarted = false;
    // The sound-effect and music switches: on in every new process until the game controller
    // reads the player's choice from the store.
    bool hasSound = true;
    bool hasMusic = true;
    // Malay texts; nothing recognises a Malay device yet, so nothing sets it.
    bool isMalay = false;
    ScoreManager scores;
    HostLink host;
    LanguageTableCache languages;
};

// The session of this process.
GameSession& Session();
// Replaces the session by the one a new process starts with.
void StartFreshSession();
