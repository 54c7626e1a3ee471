#pragma once
// How the game over sends a finished game's score to the score server without depending on the
// component that sends it. The answer's standing goes to the score book.

namespace ScoreSubmission {
// Starts sending a finished game's score. False when the process has no sender.
bool Start(int score, bool isAllTime);
}  // namespace ScoreSubmission
