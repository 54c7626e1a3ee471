#pragma once
// Process-wide flags that every scene reads and writes; never stored.

struct StaticData {
    static inline bool gameHasStarted = false;
    static inline bool hasSound = true;
    static inline bool hasMusic = true;
    static inline bool isMalay = false;
};
