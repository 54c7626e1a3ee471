/*
 * Finds the title scene's objects at creation, then at start either shows the menu after a wait or
 * loads the game scene at once. The Play button leads to the same load, after a pause with the
 * loading text back on screen.
 */
#include "StartScene.h"

#include "DeviceLanguage.h"
#include "LoadingText.h"
#include "PrefsStore.h"
#include "Scene.h"

SceneObject& StartScene::Need(const char* name) {
    Scene& scene = *gameObject().scene();
    if (SceneObject* found = scene.Require(name)) return *found;
    SceneObject& standIn = scene.CreateObject(name);
    // Kept inactive; the caller still gets a usable object, so the pointers set in OnCreate are
    // not null.
    standIn.SetActive(false);
    return standIn;
}

void StartScene::OnCreate() {
    loadingText = &Need("loadingText");
    menuContainer = &Need("menuContainer");
    playBtn = &Need("playBtn");
    RegisterHandler("StartGame", [this] { StartGame(); });
    loadingText->SetActive(true);
}

void StartScene::OnStart() {
    menuContainer->SetActive(false);
    playBtn->SetActive(false);
    loadingText->AddText().SetText(LoadingTextFor(DeviceLocale::Get()));
    // Only the key's presence decides, whatever value it holds.
    if (PrefsStore::HasKey("tutorial")) StartSequence(ShowMainMenu());
    else StartSequence(LaunchMainScene(false));
}

// The title words and the finger demonstration are not animated yet: after the same 2 s the menu
// simply appears with its Play button.
Sequence StartScene::ShowMainMenu() {
    co_await Wait(2);
    loadingText->SetActive(false);
    menuContainer->SetActive(true);
    playBtn->SetActive(true);
}

void StartScene::StartGame() {
    loadingText->SetActive(true);
    menuContainer->SetActive(false);
    StartSequence(LaunchMainScene(true));
}

Sequence StartScene::LaunchMainScene(bool addDelay) {
    if (addDelay) co_await Wait(1.5f);
    // The load runs in the background, and the sequence checks it once a frame until it is done.
    const auto load = SceneManager::LoadSceneAsync(2);
    while (!load->isDone()) co_await NextFrame();
}
