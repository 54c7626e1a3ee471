#pragma once
// Why play is frozen. Several things pause the game at once (a panel over the board, a hand being
// dealt, a tutorial step, the rate prompt), each on its own clock; play goes on only when the last
// of them has let go, so that one ending cannot unfreeze the game under another.

#include <cstdint>

enum class PauseReason : std::uint8_t { Panel = 1, Deal = 2, TutorialStep = 4, RatePrompt = 8 };

class GamePause {
public:
    void Hold(PauseReason reason) { held_ |= Bit(reason); }
    void Release(PauseReason reason) { held_ &= static_cast<std::uint8_t>(~Bit(reason)); }
    bool Holds(PauseReason reason) const { return (held_ & Bit(reason)) != 0; }
    explicit operator bool() const { return held_ != 0; }

private:
    static std::uint8_t Bit(PauseReason reason) { return static_cast<std::uint8_t>(reason); }
    std::uint8_t held_ = 0;
};
