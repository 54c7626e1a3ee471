#pragma once
// Sends scores to the score server and keeps the player id; the standing it answers with goes to
// the scores. One instance per process, created at application start; it survives scene changes
// and a later duplicate destroys itself. It is the scores' ScoreSubmission.

#include <string>

#include "Ref.h"
#include "Sequence.h"
#include "SingleInstance.h"

class GameManager;

class LeaderBoardManager : public SingleInstance<LeaderBoardManager> {
public:
    bool uploadingData = false;
    std::string player_id;

    void OnCreate() override;

    // One submission: score -1 sends none; gm, when it still exists at the end, gets SetStatText.
    Sequence SendingHighScore(int score, bool isAllTime, Ref<GameManager> gm);
    // Starts SendingHighScore on this component; gm may be null.
    void StartSubmission(int score, bool isAllTime, GameManager* gm);

    // The request address for a submission (exposed for tests).
    std::string RequestUrl(int score, bool isAllTime) const;

private:
    void HandleAnswer(const std::string& body);
};
