#include "Init.h"

#include "GameSession.h"
#include "OrvoManager.h"
#include "Scene.h"
#include "Time.h"

// As the application starts (the boot scene has sent the score server's start-up request just
// before): the day, week and month of this moment stay the periods of the bests for as long as the
// process runs.
void Init::OnCreate() { Session().scores.LoadScores(); }

void Init::OnStart() {
    Time::SetTargetFrameRate(60);
    OrvoManager::Initialize();
    StartSequence(WaitToLaunchMenuScene());
}

Sequence Init::WaitToLaunchMenuScene() {
    co_await Wait(2.5f);
    SceneManager::LoadScene("startscene");
}
