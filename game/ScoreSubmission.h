#pragma once
// How the scores start sending a new best to the score server without depending on the
// component that sends it.

class GameManager;

namespace ScoreSubmission {
// Starts sending a finished game's score; gm, when it still exists once the answer is in, gets
// its statistics texts set (gm may be null). False when the process has no sender.
bool Start(int score, bool isAllTime, GameManager* gm);
}  // namespace ScoreSubmission
