// The preferences file is replaced so that a crash at any instant leaves the old or the new file
// whole: the new text is synced to the disk before it is renamed over the old, and a step that
// fails leaves the old file as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DurableReplace.h"
#include "TempFolder.h"

namespace {
// The real calls, written down in order; the step named `failing` fails instead.
class WatchedSteps final : public FileSteps {
public:
    // The empty default matches no step name, so every step goes through to the real call.
    explicit WatchedSteps(std::string failing = "") : failing_(std::move(failing)) {}

    int Create(const std::string& path) override {
        return Step("create") ? SystemFileSteps().Create(path) : -1;
    }
    bool WriteAll(int fd, const std::string& data) override {
        // Step runs first and short-circuits, so a step told to fail is recorded but never touches
        // the disk.
        return Step("write") && SystemFileSteps().WriteAll(fd, data);
    }
    bool Sync(int fd) override { return Step("sync") && SystemFileSteps().Sync(fd); }
    bool Close(int fd) override {
        // The real close comes first, so the descriptor is released even when the step is told to
        // report failure.
        const bool closed = SystemFileSteps().Close(fd);
        return Step("close") && closed;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return Step("rename") && SystemFileSteps().Rename(from, to);
    }
    void Remove(const std::string& path) override {
        // Recorded without going through Step, so cleanup cannot be made to fail.
        steps.push_back("remove");
        SystemFileSteps().Remove(path);
    }
    bool SyncFolder(const std::string& folder) override {
        return Step("sync folder") && SystemFileSteps().SyncFolder(folder);
    }

    std::vector<std::string> steps;

private:
    // Records the name before deciding, so a failed attempt is in the list too. errno is set
    // because a real failing call would set it, and a caller may read it for its message.
    bool Step(const char* name) {
        steps.push_back(name);
        if (failing_ != name) return true;
        errno = EIO;
        return false;
    }
    std::string failing_;
};

// A file that cannot be opened reads as an empty string, which matches neither "old" nor "new" in
// the checks below.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(DurableReplace, TheNewTextIsSyncedBeforeItIsRenamedOverTheOld) {
    TempFolder folder;
    const std::string path = (folder.path() / "prefs.json").string();
    WatchedSteps steps;
    std::string error;
    ASSERT_TRUE(ReplaceDurably(path, folder.path().string(), "new", error, steps)) << error;
    // Comparing the whole list also shows that a successful replace calls no remove.
    EXPECT_EQ(steps.steps, (std::vector<std::string>{"create", "write", "sync", "close", "rename", "sync folder"}));
    EXPECT_EQ(Read(path), "new");
}

TEST(DurableReplace, AFailedStepKeepsTheOldFileAndSaysWhy) {
    struct Case {
        const char* failing;
        const char* error;
    };
    // "sync folder" has no row: it comes after the rename, when the old text has already been
    // replaced.
    const Case cases[] = {
        {"create", "cannot create"}, {"write", "cannot write"}, {"sync", "cannot sync"},
        {"close", "cannot close"},   {"rename", "cannot rename over"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = (folder.path() / "prefs.json").string();
        // The temporary stream closes at the end of this statement, so "old" is in the file before
        // the replace starts.
        std::ofstream(path) << "old";
        WatchedSteps steps(c.failing);
        std::string error;
        EXPECT_FALSE(ReplaceDurably(path, folder.path().string(), "new", error, steps)) << c.failing;
        // rfind from position 0 can match only at the start, so this is a prefix test; whatever
        // follows the prefix is free to vary.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.failing << ": " << error;
        EXPECT_EQ(Read(path), "old") << c.failing;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << c.failing << ": the half-made file is removed";
        // The bool counts as 0 or 1. With "sync" failing, no rename may be recorded; with "rename"
        // failing, exactly one is, because the attempt is noted before it fails.
        EXPECT_EQ(std::count(steps.steps.begin(), steps.steps.end(), "rename"), c.failing == std::string("rename"))
            << c.failing << ": nothing is renamed after a failed step";
    }
}
