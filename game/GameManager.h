#pragma once
// The controller of the game scene: the board and its rules, the hand of three pieces, the score,
// the drag and drop through which all play happens, the saved game and the end of a game, and the
// board's feedback, panels and tutorial that those steps drive.
//
// Its source is split by concern: GameManager.cpp (creation, scene start, beginning a game),
// GameManagerHand.cpp, GameManagerBoardRules.cpp, GameManagerGeometry.cpp,
// GameManagerDragDrop.cpp, GameManagerSavedGame.cpp, GameManagerGameOver.cpp,
// GameManagerBlockEffects.cpp, GameManagerScoreCounter.cpp (score header and praise banner),
// GameManagerConfetti.cpp, GameManagerPanels.cpp, GameManagerSound.cpp (sound switches),
// GameManagerStatistics.cpp, GameManagerTheme.cpp, GameManagerTutorial.cpp,
// GameManagerStarBurst.cpp, GameManagerBackKey.cpp, GameManagerDriver.cpp (what the headless
// driver reads), and Rating/GameManagerPrivacyPolicy.cpp.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BoardGame.h"
#include "GamePause.h"
#include "Component.h"
#include "Curve.h"
#include "Driver.h"
#include "Input.h"
#include "Math.h"
#include "Ref.h"
#include "SceneObject.h"
#include "Sequence.h"

class LanguageManager;
class RatingManager;
class SoundManager;

class GameManager : public Component, public DriverProbe {
public:
    ~GameManager() override;

    void OnCreate() override;
    void OnStart() override;
    // The drag and drop: the whole of play.
    void OnUpdate() override;
    void OnTouch(const TouchEvent& touch) override;
    void OnApplicationPause(bool paused) override;
    // Lays the scene out again for the new screen; a piece held at that moment goes home.
    void OnScreenResized() override;

    // --- Beginning a game, the hand, the restart
    void InitiateGame();
    Sequence GenerateHand();
    void DisplayPieceInBox(int piece_id, int box);
    // Sizes and places a piece's blocks in their container for the present cell width.
    void PlacePieceBlocks(SceneObject& container, const PieceShape& shape) const;
    void NewGame(bool pauseMenu);
    void SetColorOfCell(int x, int y);

    // --- What the rules answer, shown: the praise and star burst of points added, the flights and
    // sounds of cleared lines
    void ShowPointsAdded(const PointsAdded& added);
    void ShowLineClear(const LineClear& clear);
    // The stored bests a move's points are checked against.
    PeriodBests StoredBests();

    // --- Saved game
    void SaveGame();
    bool LoadGame();

    // --- Game over
    void Lose();
    Sequence ShowLoseContainer();
    Sequence WaveScale(Ref<SceneObject> rect);
    void ShowFinalScore();
    Sequence ShowingFinalScore();

    // --- Board layout and hit testing (positions in UI units; board positions relative to the
    // board's centre)
    void GenerateGrid();
    // boardWidth, cellWidth, widthBlock and ratioBlock from the board's and the slots' sizes.
    void ReadBoardSizes();
    void SetBoxesTouchZone();
    // What follows the screen's size: screenSizeUI, boardPadding and the touch zones.
    void LayOutForScreen();
    // Fits the built board, its blocks and the hand's pieces to the board's current width.
    void RefitBoard();
    Vec2 pixelToUIVector2(Vec2 pixels) const;
    Vec2 UIToPixelVector2(Vec2 ui) const;  // the inverse, for the driver
    Vec2 CellCentre(int x, int y) const;   // board position of a cell's centre
    int hasTouchBox(Vec2 pos) const;
    void PlaceBlockInCoordinate(SceneObject& rect, int x, int y) const;
    CellCoord posToCoordinate(Vec2 pos) const;
    void SortBlocksOrder();

    // --- Block effects
    Sequence DestroyBlockOnBoard(Ref<SceneObject> rect, float delay, int colorIndex);
    Sequence PlaySoundWithDelay(float delay);

    // --- Score counter and praise
    Sequence IncrementScore();
    void DisplayScore();
    void DisplayBestScore();
    void CenterScoreText();
    void TextPraise(const std::string& str);
    Sequence ShowTextPraise();

    // --- Confetti
    void InitiateConfettis();
    void SendConfettis(bool autodisappear);
    Sequence ShowConfettiContainer();
    Sequence ConfettisFall();

    // --- Panels
    void TogglePauseMenu();
    Sequence HideShowBoard(bool show);
    // The shared slide and fade of a panel; the caller has set containerAnimation.
    Sequence ShowContainer(SceneObject* container, SceneObject* body);
    Sequence HideContainer(SceneObject* container, SceneObject* body);

    // --- Sound switches
    void ToggleSound();
    void ToggleMusic();
    void SetSettingsIcon();

    // --- Rating prompt's privacy link, and the back key
    void PrivacyPolicy();
    // Closes the open panel, else opens the pause menu; always used, so the game scene never
    // leaves to the host.
    bool OnBackPressed() override;

    // --- Statistics
    void SetStatText();
    void ToggleStatContainer();
    void DisplayStatContainer(int index);
    Sequence DisplayingStatContainer();
    void FBLogin();

    // --- Theme
    void SetWoody();

    // --- Tutorial
    void StartTutorial();
    void NextTutorialPhase();
    Sequence LoadingNextStepTutorial();
    Sequence UnlockGamePaused();
    void EndTutorial();
    Sequence EndingTutorial();
    Sequence AfterTutorialMove(bool last);
    Sequence ShowFingerAnim();
    Sequence HighlightPlacement();
    // Whether the tutorial's present step accepts a piece whose first block lands on `anchor`,
    // dragged from hand slot `slot`.
    bool TutorialAcceptsMove(CellCoord anchor, int slot) const;

    // --- Star burst
    Sequence StarsAnimation(float scale);

    // --- Tutorial guides and star burst: the hand guide's points, the blinking cells, the pops
    // The hand guide's slide for the present step, as anchored positions of handTuto: from the
    // slot that holds the step's piece to the middle of the cells the move covers (to the nearest
    // of them when the middle falls outside the piece).
    void TutorialGuidePoints(Vec2& from, Vec2& to) const;
    // Starts one pop of the star burst's rectangle `star` (0 the group, 1..3 its stars).
    void ZoomInZoomOutStar(int star, float scale);
    // One frame of every pop under way, when `burst` is the newest burst.
    void StepStarPops(int burst);
    // One pop: the rectangle's scale follows bounceCurve for 0.4 s; t >= 1 once it is over.
    struct StarPop {
        float scale = 1;
        float t = 1;
    };
    // The group and its three stars, found again at every burst; no burst allocates.
    std::array<SceneObject*, 4> starRects{};
    std::array<StarPop, 4> starPops{};
    int starBurstsStarted = 0;
    int highlightsStarted = 0;
    Curve bounceCurve;

    // --- Headless driver
    void Dump(Json& out) override;
    bool DragPoints(int slot, int col, int row, Vec2& fromPixels, Vec2& toPixels) override;

    // --- Game state: the rules' own (board, hand, score) in `game`; what is drawn of it here
    BoardGame game;
    // Play is frozen while anything holds it (GamePause.h).
    GamePause gamePaused;
    bool gameEnded = false;
    PerCell<Ref<SceneObject>> gridRect{};
    PerCell<Image*> cellImgs{};
    // The background cells themselves, whose images cellImgs are.
    PerCell<SceneObject*> cellRects{};
    int tutorialStep = 0;
    float tAutoSave = 0;
    // In the background: a desktop keeps running frames, but that is not play to autosave for.
    bool applicationPaused = false;
    bool canShowFinalScore = false;
    bool incrementingScore = false;
    bool isTextPraising = false;
    bool isPraising = false;
    bool containerAnimation = false;
    bool showingHighlight = false;

    // --- Geometry
    // A dragged piece is held this far above the finger, so that the finger does not hide it.
    static constexpr Vec2 kLiftAboveFinger{0, 160};
    Vec2 screenSizeUI;
    Vec2 boardPadding;
    float boardWidth = 0;
    float cellWidth = 0;
    float widthBlock = 0;
    float ratioBlock = 0;
    std::array<float, 2> yBox{};
    std::array<std::array<float, 2>, 3> xBoxes{};

    // --- Drag state
    // The touch that began in play is still down.
    bool fingerIsDown = false;
    // A held piece let go while play was frozen, or whose touch was cancelled: dropped in the next
    // frame of play.
    bool dropAtNextFrame = false;
    // This frame's touch event, from OnTouch to the update right after it.
    std::optional<TouchEvent> frameTouch;
    Vec2 fingerPixels;
    Vec2 touchPos;
    Ref<SceneObject> touchedPiece;
    int checkBoxTouch = 0;
    float tHold = 0;
    Vec2 targetPos;
    std::vector<SceneObject*> liftedBlocks;
    int liftedBlockCount = 0;
    // The cells the preview tinted last, to be given their own colour back.
    std::array<CellCoord, kMaxShapeBlocks> hoveredCell{};
    int hoveredCellCount = 0;
    bool canLayHere = false;

    // --- Scene references and authored data
    SceneObject* board = nullptr;
    // Cleared blocks fly here: above the board, its frame and the hand, below the praise and the
    // panels.
    SceneObject* flightLayer = nullptr;
    // The held piece is drawn here, above the flights and below the praise and every panel.
    SceneObject* dragLayer = nullptr;
    SceneObject* cellTemplate = nullptr;
    SceneObject* pieceTemplate = nullptr;
    SceneObject* blockTemplate = nullptr;
    std::array<SceneObject*, 3> boxes{};
    SceneObject* bottomContainer = nullptr;
    SceneObject* boxesContainer = nullptr;
    TextLabel* currentScoreText = nullptr;
    TextLabel* bestScoreText = nullptr;
    TextLabel* bestScoreTitle = nullptr;
    std::string bestTitle;  // the best title's own text, in the device's language
    SceneObject* lostContainer = nullptr;
    Image* lostScreenInnerShadow = nullptr;
    SceneObject* noMoreMovesText = nullptr;
    SceneObject* tapToContinue = nullptr;
    SceneObject* scoreContainer = nullptr;
    SceneObject* restartBtn = nullptr;
    TextLabel* finalScoreText = nullptr;
    TextLabel* finalBestScoreText = nullptr;
    std::vector<SceneObject*> toHideAtFinalScreen;
    SceneObject* handTuto = nullptr;
    SceneObject* tutorialContainer = nullptr;
    SceneObject* starTutorialContainer = nullptr;
    SceneObject* loadingContainer = nullptr;
    SceneObject* textPraiseContainer = nullptr;
    SceneObject* pauseContainer = nullptr;
    SoundManager* sound = nullptr;
    LanguageManager* language = nullptr;
    RatingManager* ratingManager = nullptr;
    std::string woodyCube;
    Color woodyColor;
    std::array<Color, 2> baseColorCell{};

    // --- Wood theme: the pictures, and the images and labels SetWoody dresses with them
    std::string woodyBG, bg3, bg4, woodyBorder, woodyHole, woodyPanel, woodyCircle;
    Image* bgImg = nullptr;
    std::array<Image*, 3> bottomBoxes{};
    Image* mainBoard = nullptr;
    Image* boardBorder = nullptr;
    std::array<Image*, 2> woodyHoles{};
    Image* topPanel = nullptr;
    Image* topPanelTuto = nullptr;
    Image* settingsImg = nullptr;
    Image* cupImg = nullptr;
    std::array<TextLabel*, 4> woodyTexts{};
    Image* lostWoodyContainer = nullptr;
    Image* restartBtnWoody = nullptr;
    std::array<Image*, 3> settingsImgs{};
    Curve poofCurve;
    Curve waveCurve;

    // --- Panels, sound switches and the statistics panel: scene references
    SceneObject* pauseBody = nullptr;
    Image* soundIcon = nullptr;
    Image* musicIcon = nullptr;
    std::string soundPicture, noSoundPicture, musicPicture, noMusicPicture;
    SceneObject* statContainer = nullptr;
    SceneObject* statBody = nullptr;
    TextLabel* statDailyScoreText = nullptr;
    TextLabel* statWeeklyScoreText = nullptr;
    TextLabel* statMonthlyScoreText = nullptr;
    TextLabel* statAllTimeScoreText = nullptr;
    SceneObject* statRankingContainer = nullptr;
    SceneObject* statFriendsContainer = nullptr;
    SceneObject* statRankingBtn = nullptr;
    SceneObject* statFriendsBtn = nullptr;
    SceneObject* statBestScoreBtn = nullptr;
    TextLabel* monthlyRankText = nullptr;
    TextLabel* monthlyTopText = nullptr;
    TextLabel* allTimeRankText = nullptr;
    TextLabel* allTimeTopText = nullptr;
    SceneObject* loadingFBFriends = nullptr;
    SceneObject* FBloginBtn = nullptr;
    int currentStatContainer = 0;

    // --- Score header and confetti
    SceneObject* bestScoreTextRect = nullptr;     // the object of bestScoreText
    SceneObject* currentScoreTextRect = nullptr;  // the object of currentScoreText
    TextLabel* currentScoreTitle = nullptr;
    SceneObject* bestScoreTitleRect = nullptr;     // the object of bestScoreTitle
    SceneObject* currentScoreTitleRect = nullptr;  // the object of currentScoreTitle
    // The header's rows are laid out between these two buttons.
    SceneObject* pauseBtn = nullptr;
    SceneObject* statBtn = nullptr;
    int confettiCount = 40;
    SceneObject* confettisContainer = nullptr;
    SceneObject* confettiTemplate = nullptr;
    std::vector<SceneObject*> rectConfettis;
    std::vector<Color> confettiColors;
    int confettiColorCount = 0;
    Curve confettisCurve;
    bool sendingConfettis = false;
    bool autodisappearConfetti = false;
    float tConfetti = 0;
    SequenceHandle confettiCo;
    // The way each piece's flip is going, -1 or +1; set afresh by every fall.
    std::vector<int> confettiScaleDir;

private:
    // The named object of this scene; a scene that lacks it gets a hidden stand-in (and a log line)
    // so that a broken scene shows wrongly instead of crashing.
    SceneObject& Need(std::string_view name);
    TextLabel& NeedLabel(std::string_view name);
    Image& NeedImage(std::string_view name);
    void FindSceneReferences();
    void FindPanelReferences();
    void FindWoodReferences();
    // The image or label of the object the scene's "woodTargets" names for `field` (its index-th
    // name when it names several); a scene naming none means the object called after the field.
    Image& NeedWoodImage(std::string_view field, std::size_t index = 0);
    TextLabel& NeedWoodLabel(std::string_view field, std::size_t index);
    void RegisterHandlers();

    // Drag and drop, step by step.
    void PickUp();
    void FollowFinger();
    void PreviewPlacement();
    void Drop();
    void LayPiece(CellCoord anchor);
    void ReturnPiece();
    // Gives the tinted cells their colour back and sends the held piece to its slot.
    void SendHeldPieceHome();
    // The cell under the top-left cell of the held piece's bounding box, where it lands: found once
    // per frame from where the piece is going, so that every block lands a whole cell from it.
    CellCoord HeldPieceAnchor() const;
    int HeldPieceId() const;
    // Gives the cells tinted by the preview their own colour back.
    void RestoreTintedCells();

    void ClearBoardAndHand();
    void WriteTutorialPosition(int step);
};
