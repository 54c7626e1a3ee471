#include <gtest/gtest.h>

#include <filesystem>

#include "PrefsStore.h"
#include "TempFolder.h"
#include "TraceCapture.h"
#include "PrefsStoreEngine.h"

namespace {
class PrefsStoreTest : public ::testing::Test {
protected:
    void Open() { PrefsStore::Open(folder.path().string()); }
    std::string FileText() const { return folder.Read("prefs.json"); }
    // A flush as a frame's end and a pause see it: taken, then on disk and reported.
    static void Save() {
        PrefsStore::Flush();
        PrefsStore::WaitUntilWritten();
    }

    TempFolder folder;
    TraceCapture trace;
};
}  // namespace

TEST_F(PrefsStoreTest, MissingFileIsAnEmptyStoreInANewFolder) {
    const std::filesystem::path nested = folder.path() / "a" / "b";
    PrefsStore::Open(nested.string());
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(PrefsStore::filePath(), (nested / "prefs.json").string());
    EXPECT_FALSE(PrefsStore::HasKey("music"));
    EXPECT_EQ(PrefsStore::GetInt("music", 7), 7);
    EXPECT_TRUE(trace.logLines("prefs").empty());
}

TEST_F(PrefsStoreTest, TypesSurviveAReload) {
    Open();
    PrefsStore::SetInt("sound", 1);
    PrefsStore::SetInt("low", -2147483647 - 1);
    PrefsStore::SetString("pid", "12");  // digits, but a string
    PrefsStore::SetString("currentGame", R"({"score":5,"grid":[]})");
    PrefsStore::SetString("empty", "");
    Save();

    Open();
    EXPECT_EQ(PrefsStore::GetInt("sound"), 1);
    EXPECT_EQ(PrefsStore::GetInt("low"), -2147483647 - 1);
    EXPECT_EQ(PrefsStore::GetString("pid"), "12");
    EXPECT_EQ(PrefsStore::GetInt("pid", -1), -1);
    EXPECT_EQ(PrefsStore::GetString("sound", "none"), "none");
    EXPECT_EQ(PrefsStore::GetString("currentGame"), R"({"score":5,"grid":[]})");
    EXPECT_TRUE(PrefsStore::HasKey("empty"));
    EXPECT_EQ(PrefsStore::GetString("empty", "x"), "");
}

TEST_F(PrefsStoreTest, FlushWritesExactlyTheStoreAndOnlyWhenChanged) {
    Open();
    PrefsStore::SetInt("music", 0);
    PrefsStore::SetString("hasrated", "yes");
    PrefsStore::SetInt("ratecalls", 3);
    PrefsStore::DeleteKey("ratecalls");
    Save();
    EXPECT_EQ(FileText(), R"({"music":0,"hasrated":"yes"})");
    EXPECT_FALSE(folder.Exists("prefs.json.tmp"));
    ASSERT_EQ(trace.events("prefs-flush").size(), 1u);
    // FNV-1a 64 of the text written, as the crash soak recomputes it from the file.
    EXPECT_EQ(trace.events("prefs-flush")[0]["digest"], "c8a3edd42f978dcd");

    // Nothing changed since: the file is left alone, even when someone else has replaced it.
    folder.Write("prefs.json", "left alone");
    Save();
    PrefsStore::SetInt("music", 0);
    PrefsStore::SetString("hasrated", "yes");
    PrefsStore::DeleteKey("missing");
    Save();
    EXPECT_EQ(FileText(), "left alone");
    EXPECT_EQ(trace.events("prefs-flush").size(), 1u);

    PrefsStore::DeleteKey("hasrated");
    Save();
    EXPECT_EQ(FileText(), R"({"music":0})");
    ASSERT_EQ(trace.events("prefs-flush").size(), 2u);
    EXPECT_EQ(trace.events("prefs-flush")[1]["digest"], "50bf3f94f2b5ca6c");
}

// What a crash between writing the temporary file and renaming it leaves behind.
TEST_F(PrefsStoreTest, LeftoverTemporaryFileDoesNotDisturbLoading) {
    for (const char* leftover : {R"({"sound":2})", R"({"sou)"}) {
        folder.Write("prefs.json", R"({"sound":1})");
        folder.Write("prefs.json.tmp", leftover);
        Open();
        EXPECT_EQ(PrefsStore::GetInt("sound"), 1) << leftover;

        PrefsStore::SetInt("sound", 3);
        Save();
        EXPECT_EQ(FileText(), R"({"sound":3})");
        EXPECT_FALSE(folder.Exists("prefs.json.tmp"));
    }
    EXPECT_TRUE(trace.logLines("prefs").empty());
}

TEST_F(PrefsStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "is not JSON"},
        {"", "is not JSON"},
        {R"({"sound":1)", "is not JSON"},
        {"[1,2]", "is not a JSON object"},
        {R"("sound")", "is not a JSON object"},
    };
    int n = 0;
    for (const Case& c : cases) {
        folder.Write("prefs.json", c.text);
        Open();
        ++n;
        const std::string aside = "prefs.json.corrupt-" + std::to_string(n);
        EXPECT_FALSE(PrefsStore::HasKey("sound")) << c.text;
        EXPECT_FALSE(folder.Exists("prefs.json")) << c.text;
        ASSERT_TRUE(folder.Exists(aside)) << c.text;
        EXPECT_EQ(folder.Read(aside), c.text);
        const auto logged = trace.logLines(aside);
        ASSERT_EQ(logged.size(), 1u) << c.text;
        EXPECT_NE(logged[0].find(c.reason), std::string::npos) << logged[0];
    }
    // Earlier copies are kept as they were.
    EXPECT_EQ(folder.Read("prefs.json.corrupt-1"), "not json");

    PrefsStore::SetInt("sound", 1);
    Save();
    EXPECT_EQ(FileText(), R"({"sound":1})");
}

TEST_F(PrefsStoreTest, UnreadableFileIsMovedAside) {
    std::filesystem::create_directory(folder.path() / "prefs.json");
    Open();
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "prefs.json.corrupt-1"));
    EXPECT_EQ(trace.logLines("cannot be read").size(), 1u);
    PrefsStore::SetInt("sound", 0);
    Save();
    EXPECT_EQ(FileText(), R"({"sound":0})");
}

// Files the game could never have written: huge, too deep to copy safely, too many members to read
// quickly. Each is kept aside like any unreadable file, and the game starts with an empty store.
TEST_F(PrefsStoreTest, FilesBeyondTheGamesOwnBoundsAreMovedAside) {
    struct Case {
        std::string name;
        std::string text;
        const char* reason;
    };
    std::string deep = R"({"sound":)";
    for (int i = 0; i < 100000; ++i) deep += "[";
    for (int i = 0; i < 100000; ++i) deep += "]";
    deep += "}";
    std::string manyKeys = "{";
    for (int i = 0; i < 20000; ++i) manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    manyKeys += "}";
    const Case cases[] = {
        {"over 1 MiB", R"({"sound":1,"pad":")" + std::string(1024 * 1024, 'x') + R"("})", "is too large"},
        {"100000 levels deep", deep, "is not JSON"},
        {"20000 keys", manyKeys, "is not JSON"},
    };
    int n = 0;
    for (const Case& c : cases) {
        folder.Write("prefs.json", c.text);
        EXPECT_TRUE(PrefsStore::Open(folder.path().string())) << c.name;
        const std::string aside = "prefs.json.corrupt-" + std::to_string(++n);
        EXPECT_FALSE(PrefsStore::HasKey("sound")) << c.name;
        EXPECT_EQ(folder.Read(aside), c.text) << c.name;
        const auto logged = trace.logLines(aside);
        ASSERT_EQ(logged.size(), 1u) << c.name;
        EXPECT_NE(logged[0].find(c.reason), std::string::npos) << logged[0];
    }
}

// A data folder whose files cannot even be looked at (here a path longer than the system allows)
// ends the opening with a log line instead of retrying the same failing name for ever.
TEST_F(PrefsStoreTest, AFolderThatCannotBeReachedFailsTheOpening) {
    const std::string tooLong = (folder.path() / std::string(5000, 'd')).string();
    EXPECT_FALSE(PrefsStore::Open(tooLong));
    EXPECT_EQ(trace.logLines("cannot reach").size(), 1u);
}

TEST_F(PrefsStoreTest, MembersOtherThanNumbersAndStringsAreDropped) {
    folder.Write("prefs.json", R"({"a":1,"b":[1],"c":{"x":1},"d":true,"e":null,"f":"s","g":2.7})");
    Open();
    EXPECT_EQ(PrefsStore::GetInt("a"), 1);
    EXPECT_EQ(PrefsStore::GetString("f"), "s");
    EXPECT_EQ(PrefsStore::GetInt("g"), 2);
    for (const char* dropped : {"b", "c", "d", "e"}) {
        EXPECT_FALSE(PrefsStore::HasKey(dropped)) << dropped;
        EXPECT_EQ(trace.logLines(std::string("\"") + dropped + "\"").size(), 1u) << dropped;
    }
}

TEST_F(PrefsStoreTest, FailedFlushKeepsTheOldFileAndRetries) {
    folder.Write("prefs.json", R"({"sound":1})");
    Open();
    PrefsStore::SetInt("sound", 0);
    // A folder where the temporary file must go makes the write fail, whoever runs the test.
    std::filesystem::create_directory(folder.path() / "prefs.json.tmp");
    Save();
    EXPECT_EQ(FileText(), R"({"sound":1})");
    EXPECT_EQ(PrefsStore::GetInt("sound"), 0);
    EXPECT_EQ(trace.logLines("flush failed").size(), 1u);
    EXPECT_TRUE(trace.events("prefs-flush").empty());

    std::filesystem::remove(folder.path() / "prefs.json.tmp");
    Save();
    EXPECT_EQ(FileText(), R"({"sound":0})");
    EXPECT_EQ(trace.events("prefs-flush").size(), 1u);
}
