#pragma once
// The real game scene of content/, run frame by frame with scripted touches, on a fresh
// preferences store. The screen is 1080 x 2000 pixels, so the root surface is 540 x 1000 units and
// the board 500 units wide (cellWidth 50) at y = 106.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Device.h"
#include "EngineContext.h"
#include "GameEntry.h"
#include "GameManager.h"
#include "GameSession.h"
#include "Input.h"
#include "PrefsStore.h"
#include "Scene.h"
#include "SceneHost.h"
#include "Settings.h"
#include "Time.h"
#include "platform/TempFolder.h"
#include "InputEngine.h"
#include "PrefsStoreEngine.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"

class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    // The engine first, then the game's own state on top of it.
    void SetUp() override {
        StartEngine();
        data_ = std::make_unique<TempFolder>();
        PrefsStore::Open(data_->path().string());
        StartFreshSession();
        RegisterGame();
        // Only the game scene: the boot scene would start a score submission.
        SceneManager::SetSceneList({"game", "startscene", "game"});
    }

    // A fresh engine on the game's content, with nothing of the game in it yet.
    void StartEngine() {
        engine_.emplace();
        Screen::SetSize(1080, 2000);
        Settings::SetContentDir(std::string(ZELTO_SOURCE_DIR) + "/content");
    }

    // Ends the engine before the data folder goes, so its last prefs write lands there; the next
    // test finds a fresh session too.
    void TearDown() override {
        engine_.reset();
        StartFreshSession();
    }

    // For tables of cases: each case on a new engine and store.
    void Restart() {
        TearDown();
        SetUp();
    }

    // Loads the game scene and runs its first frame (the scene start).
    GameManager& StartGame() {
        SceneHost::LoadFirstScene();
        RunFrames(1);
        SceneObject* holder = SceneManager::active().Find("GameManager");
        EXPECT_NE(holder, nullptr);
        gm_ = holder ? holder->GetComponent<GameManager>() : nullptr;
        EXPECT_NE(gm_, nullptr);
        return *gm_;
    }

    // A fresh store that has seen the tutorial, optionally with a saved game.
    // What a file holds on disk once the store's writer has caught up ("" when it is missing).
    static std::string FileText(const std::string& path) {
        PrefsStore::WaitUntilWritten();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void PrepareStore(const std::string& currentGame = "") {
        PrefsStore::SetInt("tutorial", 1);
        if (!currentGame.empty()) PrefsStore::SetString("currentGame", currentGame);
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) SceneHost::RunFrame(kFrame);
    }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Press, slide and release like the driver's drag, each step its own frame.
    void Drag(int slot, int col, int row) {
        Vec2 from, to;
        ASSERT_TRUE(gm_->DragPoints(slot, col, row, from, to)) << "slot " << slot;
        Press(from);
        for (int i = 1; i <= 8; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 8));
        Release(to);
    }

    // One frame each.
    void Press(Vec2 pixels) {
        Input::QueueDown(pixels);
        RunFrames(1);
    }
    void MoveTo(Vec2 pixels) {
        Input::QueueMove(pixels);
        RunFrames(1);
    }
    void Release(Vec2 pixels) {
        Input::QueueUp(pixels);
        RunFrames(1);
    }

    // Where the finger must be for the piece of `slot` to have its first block over the cell.
    Vec2 FingerOver(int slot, int col, int row) const {
        Vec2 from, to;
        EXPECT_TRUE(gm_->DragPoints(slot, col, row, from, to));
        return to;
    }

    Vec2 SlotCentrePixels(int slot) const {
        const auto zone = gm_->xBoxes[static_cast<std::size_t>(slot)];
        return gm_->UIToPixelVector2({(zone[0] + zone[1]) / 2, (gm_->yBox[0] + gm_->yBox[1]) / 2});
    }

    static std::string TextOf(const char* objectName) {
        SceneObject* object = SceneManager::active().Find(objectName);
        return object && object->text() ? object->text()->text() : "<no label " + std::string(objectName) + ">";
    }

    GameManager* gm_ = nullptr;
    std::unique_ptr<TempFolder> data_;
    std::optional<EngineContext> engine_;
};

// Board rows, row 0 first: '.' for an empty cell, a digit for a colour.
using Rows = std::array<const char*, 10>;
inline constexpr Rows kEmptyBoard{"..........", "..........", "..........", "..........", "..........",
                             "..........", "..........", "..........", "..........", ".........."};

// A saved-game record with the given score, rows and hand.
std::string SavedGameOf(int score, const Rows& rows, std::array<int, 3> box);
