/*
 * Sets up the game scene's controller and starts play in it. On creation it turns scene names into
 * pointers, binds the names of UI actions to methods and applies the stored sound switches; the
 * lookup has to come first, because the later steps use those pointers without testing them. Once
 * the scene starts, control goes either to the tutorial or to a game, restored from its record or
 * freshly dealt. The rules' state in `game` and the objects drawn for it are separate, so code
 * that empties one must empty the other.
 */
#include "GameManager.h"

#include "GameSession.h"
#include "LanguageManager.h"
#include "Log.h"
#include "OrvoManager.h"
#include "RatingManager.h"
#include "Scene.h"
#include "SoundManager.h"
#include "StoredData.h"

namespace {
template <class T>
T& ComponentOn(SceneObject& object) {
    if (T* existing = object.GetComponent<T>()) return *existing;
    return object.AddComponent<T>();
}
}  // namespace

// Pairs with SetProbe in OnCreate: the driver must not keep a pointer to a destroyed controller.
GameManager::~GameManager() { Driver::ClearProbe(this); }

SceneObject& GameManager::Need(std::string_view name) {
    Scene& scene = *gameObject().scene();
    if (SceneObject* found = scene.Require(name)) return *found;
    SceneObject& standIn = scene.CreateObject(std::string(name));
    standIn.SetActive(false);
    return standIn;
}

TextLabel& GameManager::NeedLabel(std::string_view name) {
    return Need(name).AddText();
}

Image& GameManager::NeedImage(std::string_view name) {
    return Need(name).AddImage();
}

void GameManager::FindSceneReferences() {
    board = &Need("board");
    flightLayer = &Need("flightLayer");
    dragLayer = &Need("dragLayer");
    cellTemplate = &Need("cellTemplate");
    pieceTemplate = &Need("pieceTemplate");
    blockTemplate = &Need("blockTemplate");
    // The digit in the name is the slot's index: box0 is boxes[0] and box2 is boxes[2].
    for (int i = 0; i < 3; ++i) boxes[static_cast<std::size_t>(i)] = &Need("box" + std::to_string(i));
    bottomContainer = &Need("bottomContainer");
    boxesContainer = &Need("boxesContainer");
    currentScoreText = &NeedLabel("currentScoreText");
    bestScoreText = &NeedLabel("bestScoreText");
    bestScoreTitle = &NeedLabel("bestScoreTitle");
    bestScoreTextRect = &Need("bestScoreText");
    currentScoreTextRect = &Need("currentScoreText");
    currentScoreTitle = &NeedLabel("currentScoreTitle");
    bestScoreTitleRect = &Need("bestScoreTitle");
    currentScoreTitleRect = &Need("currentScoreTitle");
    pauseBtn = &Need("pauseBtn");
    statBtn = &Need("statBtn");
    lostContainer = &Need("lostContainer");
    lostScreenInnerShadow = &NeedImage("lostScreenInnerShadow");
    noMoreMovesText = &Need("noMoreMovesText");
    tapToContinue = &Need("tapToContinue");
    scoreContainer = &Need("scoreContainer");
    restartBtn = &Need("restartBtn");
    finalScoreText = &NeedLabel("finalScoreText");
    finalBestScoreText = &NeedLabel("finalBestScoreText");
    handTuto = &Need("handTuto");
    tutorialContainer = &Need("tutorialContainer");
    starTutorialContainer = &Need("starTutorialContainer");
    loadingContainer = &Need("loadingContainer");
    textPraiseContainer = &Need("textPraiseContainer");
    pauseContainer = &Need("pauseContainer");
    sound = &ComponentOn<SoundManager>(Need("sound"));
    language = &ComponentOn<LanguageManager>(Need("language"));
    ratingManager = &ComponentOn<RatingManager>(Need("container"));

    const Scene& scene = *gameObject().scene();
    toHideAtFinalScreen.clear();
    // Without an array the list stays empty, and entries that are not strings are skipped.
    if (const Json& names = scene.value("toHideAtFinalScreen"); names.is_array())
        for (const Json& name : names)
            if (name.is_string()) toHideAtFinalScreen.push_back(&Need(name.get<std::string>()));
    woodyCube = scene.picture("woodyCube");
    woodyColor = scene.color("woodyColor");
    baseColorCell = {scene.color("baseColorCell0"), scene.color("baseColorCell1")};
    poofCurve = scene.curve("poofCurve");
    waveCurve = scene.curve("waveCurve");
    bounceCurve = scene.curve("bounceCurve");
    FindPanelReferences();
    FindWoodReferences();
}

void GameManager::RegisterHandlers() {
    RegisterHandler("NewGame(false)", [this] { NewGame(false); });
    RegisterHandler("NewGame(true)", [this] { NewGame(true); });
    RegisterHandler("ShowFinalScore", [this] { ShowFinalScore(); });
    RegisterHandler("TogglePauseMenu", [this] { TogglePauseMenu(); });
    RegisterHandler("ToggleSound", [this] { ToggleSound(); });
    RegisterHandler("ToggleMusic", [this] { ToggleMusic(); });
    RegisterHandler("ToggleStatContainer", [this] { ToggleStatContainer(); });
    // The argument is part of the registered name, so "DisplayStatContainer(2)" calls the method
    // with 2. The index is captured by value because the handler outlives the loop.
    for (int index = 0; index < 3; ++index)
        RegisterHandler("DisplayStatContainer(" + std::to_string(index) + ")", [this, index] { DisplayStatContainer(index); });
    RegisterHandler("FBLogin", [this] { FBLogin(); });
    RegisterHandler("PrivacyPolicy", [this] { PrivacyPolicy(); });
}

void GameManager::OnCreate() {
    FindSceneReferences();
    RegisterHandlers();
    // Releases the hold that InitiateGame takes when the prompt is shown; the reasons must match,
    // or play would stay frozen.
    ratingManager->onClosed = [this] { gamePaused.Release(PauseReason::RatePrompt); };
    Driver::SetProbe(this);

    // Goes before the switches are read, so that what it stores already counts in this run.
    StoredData::StoreMusicOffOnFirstRun();
    // The stored switches only turn the session's flags off here; a switch that is not off leaves
    // its flag as it was.
    if (StoredData::SoundSwitchedOff()) Session().hasSound = false;
    if (StoredData::MusicSwitchedOff()) Session().hasMusic = false;

    // Older versions kept only an all-time best under its own key.
    if (const std::optional<int> oldBest = StoredData::TakeOldBest()) Session().scores.AdoptOldBest(*oldBest);
    // The statistics panel follows the book: an answer of the score server shows while it is open.
    Session().scores.Watch(refAs<Component>(), [this] { SetStatText(); });

    for (SceneObject* hidden : {handTuto, tutorialContainer, starTutorialContainer, loadingContainer, textPraiseContainer})
        hidden->SetActive(false);

    LayOutForScreen();

    // Two quick clears of a full board's worth may be in the air at once, and moving them onto
    // their layer must not allocate.
    flightLayer->ReserveChildren(flightLayer->childCount() + 2 * kBoardSize * kBoardSize);
    // A praise text arrives mid-game; its label has room for the longest in any language.
    Need("textPraise").AddText().ReserveText(256);
    InitiateConfettis();
    SetWoody();
}

void GameManager::OnScreenResized() {
    // A drag does not survive the change: its positions belong to the old layout, so it ends
    // before the new one is worked out.
    if (touchedPiece) SendHeldPieceHome();
    LayOutForScreen();
    RefitBoard();
    // The header's room between its buttons changed with the screen's width.
    CenterScoreText();
}

void GameManager::OnStart() {
    // The header's best title as the language gave it, before a game passing the best renames it.
    bestTitle = bestScoreTitle->text();
    // Returns before the session's flag is touched, so a start that leads to the tutorial neither
    // shows the interstitial nor uses up its one showing.
    if (!StoredData::TutorialDone()) {
        StartTutorial();
        return;
    }
    if (!Session().gameHasStarted) {
        Session().gameHasStarted = true;
        OrvoManager::ShowInterstitial();
    }
    InitiateGame();
}

// Takes one of three ways: without a record it deals a hand, a record with a possible move is
// played on, and one without is discarded for a new deal.
void GameManager::InitiateGame() {
    GenerateGrid();
    if (!LoadGame()) {
        game.DealHand();
        StartSequence(GenerateHand());
        // Offered only when no saved game was loaded; a restored game goes on without the prompt.
        if (ratingManager->ShowRating()) gamePaused.Hold(PauseReason::RatePrompt);
    } else if (!game.HasPossibleMove()) {
        // The game never saves a lost position, so this means the record was tampered with or the
        // rules changed since it was written; the player just gets a fresh game.
        Log::Info("BUG RARE");
        // Left in place, the same stuck position could be loaded again at the next start.
        StoredData::DeleteSavedGame();
        // LoadGame has already filled the board and hand by now, so they are emptied before the
        // new deal.
        ClearBoardAndHand();
        game.DealHand();
        StartSequence(GenerateHand());
    }
    DisplayScore();
    // A restored game may already be past the stored best: with 1200 points against a best of 900,
    // the title now names the previous best. With a best of 0 there is none to name, and the title
    // stays.
    if (game.currentScore > Session().scores.bestAllTimeScore && Session().scores.bestAllTimeScore >= 1)
        bestScoreTitle->SetText(language->previousBest);
    CenterScoreText();
}

void GameManager::ClearBoardAndHand() {
    game.Clear();
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            // An empty cell's reference gives null and is passed over.
            if (SceneObject* block = gridRect[x][y].get()) Destroy(*block);
            gridRect[x][y].reset();
        }
    std::vector<SceneObject*> pieces;
    for (int slot = 0; slot < 3; ++slot) {
        pieces.clear();
        SceneObject& box = *boxes[static_cast<std::size_t>(slot)];
        // The children are collected before any is destroyed, so the walk by index does not depend
        // on when Destroy takes a child out of the box.
        for (std::size_t i = 0; i < box.childCount(); ++i) pieces.push_back(&box.child(i));
        for (SceneObject* piece : pieces) Destroy(*piece);
    }
}

// Unlike ClearBoardAndHand, this resets nothing in place: it drops the record and loads a scene.
// The flag decides only whether an interstitial is shown first.
void GameManager::NewGame(bool pauseMenu) {
    StoredData::DeleteSavedGameForNewGame();
    if (pauseMenu) OrvoManager::ShowInterstitial();
    SceneManager::LoadSceneAsync(1);
}
