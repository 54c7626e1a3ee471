#pragma once
// Sends scores to the score server and keeps the player id and the ranks it answers with.
// One instance per process, created at application start on a scene object that survives scene
// changes; a later duplicate destroys itself.

#include <string>

#include "Component.h"
#include "Ref.h"
#include "Sequence.h"

class GameManager;

class LeaderBoardManager : public Component {
public:
    static inline LeaderBoardManager* instance = nullptr;

    bool uploadingData = false;
    std::string player_id;

    void OnCreate() override;
    ~LeaderBoardManager() override;

    // One submission: score -1 sends none; gm, when it still exists at the end, gets SetStatText.
    Sequence SendingHighScore(int score, bool isAllTime, Ref<GameManager> gm);
    // Starts SendingHighScore on this component; gm may be null.
    void StartSubmission(int score, bool isAllTime, GameManager* gm);

    // The request address for a submission (exposed for tests).
    std::string RequestUrl(int score, bool isAllTime) const;

private:
    void HandleAnswer(const std::string& body);
};
