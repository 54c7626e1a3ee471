#pragma once
// Sends scores to the score server and keeps the player id; the standing it answers with goes to
// the score book, which is all it knows of the game. One instance per process, created at
// application start; it survives scene changes and a later duplicate destroys itself. It is the
// game over's ScoreSubmission.

#include <string>

#include "Sequence.h"
#include "SingleInstance.h"

class LeaderBoardManager : public SingleInstance<LeaderBoardManager> {
public:
    bool uploadingData = false;
    std::string player_id;

    void OnCreate() override;

    // One submission: score -1 sends none.
    Sequence SendingHighScore(int score, bool isAllTime);
    // Starts SendingHighScore on this component.
    void StartSubmission(int score, bool isAllTime);

    // The request address for a submission (exposed for tests).
    std::string RequestUrl(int score, bool isAllTime) const;

private:
    void HandleAnswer(const std::string& body);
};
