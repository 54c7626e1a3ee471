#include "Init.h"

#include "OrvoManager.h"
#include "Scene.h"
#include "Time.h"

void Init::OnStart() {
    Time::SetTargetFrameRate(60);
    OrvoManager::Initialize();
    StartSequence(WaitToLaunchMenuScene());
}

Sequence Init::WaitToLaunchMenuScene() {
    co_await Wait(2.5f);
    SceneManager::LoadScene("startscene");
}
