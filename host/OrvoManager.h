#pragma once
// The game's way to the native host application's services (interstitial advertisements above
// all). Process-wide; only static members.

class OrvoManager {
public:
    static inline bool isInitialized = false;
    // Handle of the host object; 0 while there is none.
    static inline int orvoManager = 0;

    // Creates the host object once per process; later calls do nothing.
    static void Initialize();
    // Asks the host for an interstitial advertisement; the game neither waits nor pauses for it.
    static void ShowInterstitial();
};
