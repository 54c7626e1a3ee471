// What the game keeps between runs, through its one module: each change's effect on the store and
// whether it is on disk at once, which decides what a kill right after it leaves behind.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "PrefsStore.h"
#include "StoredData.h"
#include "platform/TempFolder.h"
#include "PrefsStoreEngine.h"

namespace {

// Checks StoredData call by call against a real prefs.json in a temporary folder, comparing the
// file's exact text or the values read back. OpenOn writes a starting text and opens PrefsStore on
// it, and the test then makes its change or calls the getters. OnDisk reads the file as it stands,
// while InMemory flushes first, so OnDisk has to be asked before InMemory: after the flush, a
// change written at once and one that was waiting look the same. PrefsStore is reached through
// static calls and shared by the cases, so each case opens it anew.
class StoredDataTest : public ::testing::Test {
protected:
    // A store opened on a file that holds `text`.
    void OpenOn(const std::string& text) {
        // The assignment to folder_ destroys the previous case's folder, so a write still under
        // way for that store has to end first.
        PrefsStore::WaitUntilWritten();
        folder_ = std::make_unique<TempFolder>();
        folder_->Write("prefs.json", text);
        // Open is given the folder, not the file's path, and the text must already be in place
        // when it reads.
        ASSERT_TRUE(PrefsStore::Open(folder_->path().string()));
    }

    // The file as a kill would leave it now: whatever was flushed is written, nothing more.
    std::string OnDisk() const {
        // Without the wait, the read could find the file as it was before a flush that has already
        // been asked for.
        PrefsStore::WaitUntilWritten();
        return folder_->Read("prefs.json");
    }

    // The store as the next flush writes it.
    std::string InMemory() const {
        PrefsStore::Flush();
        return OnDisk();
    }

    // Runs before folder_ is destroyed with the fixture, so no write is still under way when the
    // folder goes.
    void TearDown() override { PrefsStore::WaitUntilWritten(); }

private:
    // Null until OpenOn has run; OnDisk and InMemory dereference it unchecked.
    std::unique_ptr<TempFolder> folder_;
};

// Where onDisk still equals before, the change waits for a flush; where it already equals
// inMemory, the call flushed by itself. The count of fresh games stays 3 on disk and becomes 4
// with the flush, while the sound switch is 0 in both.
TEST_F(StoredDataTest, EachChangeIsOnDiskAtOnceOrWithTheNextFlush) {
    struct Case {
        const char* name;
        const char* before;
        std::function<void()> change;
        const char* onDisk;    // right after the change, before any other flush
        const char* inMemory;  // what the next flush writes
    };
    // The texts are compared whole, so key order matters: a changed key keeps its place and a new
    // one goes to the end. The scores record is stored as a string, hence its escaped quotes.
    const Case cases[] = {
        {"the pause's save waits for the pause's flush", R"({"tutorial":1})", [] { StoredData::KeepSavedGame("g1"); },
         R"({"tutorial":1})", R"({"tutorial":1,"currentGame":"g1"})"},
        {"the autosave", R"({"tutorial":1})", [] { StoredData::AutosaveGame("g1"); },
         R"({"tutorial":1,"currentGame":"g1"})", R"({"tutorial":1,"currentGame":"g1"})"},
        {"a lost or unusable game", R"({"tutorial":1,"currentGame":"g0"})", [] { StoredData::DeleteSavedGame(); },
         R"({"tutorial":1,"currentGame":"g0"})", R"({"tutorial":1})"},
        {"a new game asked for", R"({"tutorial":1,"currentGame":"g0"})",
         [] { StoredData::DeleteSavedGameForNewGame(); }, R"({"tutorial":1})", R"({"tutorial":1})"},
        {"the tutorial's end takes its position away", R"({"music":0,"currentGame":"t3"})",
         [] { StoredData::MarkTutorialDone(); }, R"({"music":0,"tutorial":1})", R"({"music":0,"tutorial":1})"},
        {"a first run's music", R"({"tutorial":1})", [] { StoredData::StoreMusicOffOnFirstRun(); }, R"({"tutorial":1})",
         R"({"tutorial":1,"music":0})"},
        {"music the player turned on stays on", R"({"music":1})", [] { StoredData::StoreMusicOffOnFirstRun(); },
         R"({"music":1})", R"({"music":1})"},
        {"the sound switch", R"({"sound":1,"music":1})", [] { StoredData::StoreSoundSwitch(false); },
         R"({"sound":0,"music":1})", R"({"sound":0,"music":1})"},
        {"the music switch", R"({"sound":1,"music":0})", [] { StoredData::StoreMusicSwitch(true); },
         R"({"sound":1,"music":1})", R"({"sound":1,"music":1})"},
        {"the scores record", R"({"tutorial":1})", [] { StoredData::StoreScoresRecord(R"({"alltime":"57"})"); },
         R"({"tutorial":1,"scores":"{\"alltime\":\"57\"}"})", R"({"tutorial":1,"scores":"{\"alltime\":\"57\"}"})"},
        {"an older version's best taken out", R"({"bestScore":1500,"tutorial":1})",
         [] { EXPECT_EQ(StoredData::TakeOldBest(), 1500); }, R"({"bestScore":1500,"tutorial":1})",
         R"({"tutorial":1})"},
        {"the player id", R"({"tutorial":1})", [] { StoredData::StorePlayerId("x7"); }, R"({"tutorial":1})",
         R"({"tutorial":1,"pid":"x7"})"},
        {"the rating given", R"({"ratecalls":0})", [] { StoredData::MarkRated(); }, R"({"ratecalls":0,"hasrated":"yes"})",
         R"({"ratecalls":0,"hasrated":"yes"})"},
        {"the fresh games counted", R"({"ratecalls":3})", [] { StoredData::StoreRateCalls(4); }, R"({"ratecalls":3})",
         R"({"ratecalls":4})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOn(c.before);
        c.change();
        EXPECT_EQ(OnDisk(), c.onDisk);
        // For a change flushed at once, the second flush must leave the text as it was.
        EXPECT_EQ(InMemory(), c.inMemory);
    }
}

TEST_F(StoredDataTest, WhatIsReadBack) {
    struct Case {
        const char* stored;
        std::optional<std::string> savedGame;
        // tutorialDone, hasScores and hasRated depend on the key being there, not on its value: a
        // tutorial of 0, empty scores and a hasrated of "no" all read as true.
        bool tutorialDone, soundOff, musicOff, hasScores, hasRated;
        int rateCalls;
        std::optional<std::string> playerId;
    };
    const Case cases[] = {
        {"{}", std::nullopt, false, false, false, false, false, 0, std::nullopt},
        // A switch is off only when stored as 0.
        {R"({"sound":0,"music":1,"tutorial":0,"ratecalls":7})", std::nullopt, true, true, false, false, false, 7,
         std::nullopt},
        {R"({"sound":2,"music":0,"currentGame":"","scores":"","hasrated":"no","pid":"x7"})", "", false, false, true,
         true, true, 0, "x7"},
        // A count the game never stores brings the prompt at the next fresh game rather than never.
        {R"({"ratecalls":2147483647})", std::nullopt, false, false, false, false, false, 9, std::nullopt},
        {R"({"ratecalls":-2147483648})", std::nullopt, false, false, false, false, false, 9, std::nullopt},
        {R"({"ratecalls":9})", std::nullopt, false, false, false, false, false, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        OpenOn(c.stored);
        EXPECT_EQ(StoredData::SavedGame(), c.savedGame);
        EXPECT_EQ(StoredData::TutorialDone(), c.tutorialDone);
        EXPECT_EQ(StoredData::SoundSwitchedOff(), c.soundOff);
        EXPECT_EQ(StoredData::MusicSwitchedOff(), c.musicOff);
        EXPECT_EQ(StoredData::HasScoresRecord(), c.hasScores);
        EXPECT_EQ(StoredData::HasRated(), c.hasRated);
        EXPECT_EQ(StoredData::RateCalls(), c.rateCalls);
        EXPECT_EQ(StoredData::PlayerId(), c.playerId);
        // No row holds a bestScore, so there is nothing to take. It comes last because this call,
        // unlike the getters, can change the store.
        EXPECT_EQ(StoredData::TakeOldBest(), std::nullopt);
    }
}

}  // namespace
