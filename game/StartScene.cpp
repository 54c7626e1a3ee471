/*
 * Runs the title scene: it looks up the scene's objects by name, then either loads the next scene
 * at once or plays an animated menu first. OnCreate fills the pointers that the later methods use
 * unchecked, and OnStart chooses the path from the stored tutorial flag. The animations are
 * coroutines that share those objects and advance once a frame; ShowMainMenu leads and starts the
 * title slide and the finger's fade beside itself. Both paths end in LaunchMainScene.
 */
#include "StartScene.h"

#include <algorithm>

#include "BlockFlight.h"
#include "DeviceLanguage.h"
#include "GameSession.h"
#include "LanguageManager.h"
#include "LanguageTable.h"
#include "LoadingText.h"
#include "Scene.h"
#include "SoundManager.h"
#include "StoredData.h"
#include "Time.h"

// Callers can keep the result without a null check: a name the scene lacks yields a new, inactive
// object instead.
SceneObject& StartScene::Need(const std::string& name) {
    Scene& scene = *gameObject().scene();
    if (SceneObject* found = scene.Require(name)) return *found;
    SceneObject& standIn = scene.CreateObject(name);
    standIn.SetActive(false);
    return standIn;
}

// Keeps the scene's order, which ShowMainMenu relies on to pair blocks. Entries that are not
// strings are skipped, and a value that is not an array gives an empty list.
std::vector<SceneObject*> StartScene::NeedList(const char* listName) {
    std::vector<SceneObject*> objects;
    if (const Json& names = gameObject().scene()->value(listName); names.is_array())
        for (const Json& name : names)
            if (name.is_string()) objects.push_back(&Need(name.get<std::string>()));
    return objects;
}

void StartScene::OnCreate() {
    const Scene& scene = *gameObject().scene();
    loadingText = &Need("loadingText");
    menuContainer = &Need("menuContainer");
    titleCanvas = &Need("titleCanvas");
    puzzleText = &Need("puzzleText");
    zeltoText = &Need("zeltoText");
    fingerBlocs = NeedList("fingerBlocs");
    blocs = NeedList("blocs");
    finger = &Need("finger");
    fingerImg = &finger->AddImage();
    playBtn = &Need("playBtn");
    fingerMvtAC = scene.curve("fingerMvtAC");
    titleAC = scene.curve("titleAC");
    playBtnAC = scene.curve("playBtnAC");
    SceneObject& soundHolder = Need("sound");
    sound = soundHolder.GetComponent<SoundManager>();
    // PlaySound is later called through this pointer unchecked, so a holder without a player gets
    // one here.
    if (!sound) sound = &soundHolder.AddComponent<SoundManager>();
    RegisterHandler("StartGame", [this] { StartGame(); });
    loadingText->SetActive(true);

    woodyBlock = scene.picture("woodyBlock");
    woodyPanel = scene.picture("woodyPanel");
    woodyCircle = scene.picture("woodyCircle");
    woodyColor = scene.color("woodyColor");
    blockImgs.clear();
    for (SceneObject* block : NeedList("blockImgs")) blockImgs.push_back(&block->AddImage());
    topPannel = &Need("topPannel").AddImage();
    playBtnImg = &playBtn->AddImage();
    woodyBG = &Need("woodyBG");
    nonWoodyBg = &Need("nonWoodyBg");
    // Must come last, because it dereferences the objects, images and pictures gathered above.
    SetWoody();
}

void StartScene::SetWoody() {
    woodyBG->SetActive(true);
    nonWoodyBg->SetActive(false);
    for (Image* block : blockImgs) block->picture = woodyBlock;
    topPannel->picture = woodyPanel;
    playBtnImg->picture = woodyCircle;
    for (SceneObject* title : {puzzleText, zeltoText, loadingText}) title->AddText().SetColor(woodyColor);
    if (playBtn->childCount() > 0) playBtn->child(0).AddImage().color = woodyColor;
}

void StartScene::OnStart() {
    menuContainer->SetActive(false);
    playBtn->SetActive(false);
    const DeviceLanguage device = DeviceLocale::Get();
    loadingText->AddText().SetText(LoadingTextFor(device));
    // The loading text reads in the device's script, so every label here takes that language's font.
    if (const std::string font = LanguageFontFor(device, Session().isMalay); !font.empty())
        DrawEveryLabelIn(*gameObject().scene(), font);
    // Without the tutorial flag the menu stays hidden and the loading text stays up while the load
    // runs, with no delay.
    if (StoredData::TutorialDone()) StartSequence(ShowMainMenu());
    else StartSequence(LaunchMainScene(false));
}

Sequence StartScene::ShowMainMenu() {
    co_await Wait(2);
    for (SceneObject* hidden : {puzzleText, zeltoText, finger, loadingText}) hidden->SetActive(false);
    menuContainer->SetActive(true);
    co_await Wait(0.5f);

    // Not awaited, so the title slides in while the finger moves below.
    StartSequence(ShowTitle());
    finger->SetActive(true);
    float t = 0;
    while (t < 1) {
        // x runs from 90 down towards 0, for example 45 at t = 0.5, while the curve shapes the
        // height: a curve value of 1 gives y = -50.
        finger->rect().anchoredPosition = {90 - 90 * t, 500 * fingerMvtAC.Evaluate(t) - 550};
        t += Time::deltaTime();
        co_await NextFrame();
    }
    // The loop stops once t reaches 1 without drawing that point, so the resting place is set
    // exactly.
    finger->rect().anchoredPosition = {0, -50};
    co_await Wait(0.1f);

    // The finger's piece completes the board's line: everything on it flies off.
    sound->PlaySound("woodydestroy", 0.8f);
    for (std::size_t i = 0; i < std::min<std::size_t>(3, fingerBlocs.size()); ++i) DestroyBlockOnBoard(*fingerBlocs[i]);
    // Blocks leave two at a time; with five in the list, 0 and 1 go, then 2 and 3, and the
    // unpaired last one stays.
    for (std::size_t i = 0; i + 1 < blocs.size(); i += 2) {
        DestroyBlockOnBoard(*blocs[i]);
        DestroyBlockOnBoard(*blocs[i + 1]);
        co_await Wait(0.04f);
    }
    StartSequence(HideFinger());
    co_await Wait(0.3f);

    playBtn->SetActive(true);
    t = 0;
    while (t < 1) {
        const float s = playBtnAC.Evaluate(t);
        playBtn->rect().scale = {s, s};
        // Three times the pace of the finger's movement, so the button grows in a third of that
        // time.
        t += 3 * Time::deltaTime();
        co_await NextFrame();
    }
    playBtn->rect().scale = {1, 1};
}

Sequence StartScene::ShowTitle() {
    float t = 0;
    puzzleText->SetActive(true);
    zeltoText->SetActive(true);
    while (t < 1) {
        const float a = 400 * titleAC.Evaluate(t);
        // With a curve from 0 to 1 the texts close in from opposite sides: -410 to -10 and 400 to
        // 0, the places fixed after the loop.
        puzzleText->rect().anchoredPosition.x = a - 410;
        zeltoText->rect().anchoredPosition.x = 400 - a;
        t += Time::deltaTime();
        co_await NextFrame();
    }
    puzzleText->rect().anchoredPosition.x = -10;
    zeltoText->rect().anchoredPosition.x = 0;
}

Sequence StartScene::HideFinger() {
    float a = 1;
    // The test follows the subtraction, so the first frame is fully opaque and a negative alpha is
    // never drawn.
    do {
        fingerImg->color = Color{}.withAlpha(a);
        a -= 2 * Time::deltaTime();
        co_await NextFrame();
    } while (a > 0);
    // Nothing may use finger or fingerImg after this, so ShowMainMenu finishes moving the finger
    // before starting this fade.
    Destroy(*finger);
}

// The demonstration's blocks leave as a cleared block does in the game, from the title's surface.
void StartScene::DestroyBlockOnBoard(SceneObject& rect) {
    StartSequence(FlyBlockOff(rect.ref(), titleCanvas->ref(), 0));
}

void StartScene::StartGame() {
    loadingText->SetActive(true);
    menuContainer->SetActive(false);
    StartSequence(LaunchMainScene(true));
}

Sequence StartScene::LaunchMainScene(bool addDelay) {
    if (addDelay) co_await Wait(1.5f);
    const auto load = SceneManager::LoadSceneAsync(2);
    while (!load->isDone()) co_await NextFrame();
}
