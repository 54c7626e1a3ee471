#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PrefsStore.h"
#include "PrefsWriter.h"
#include "TempFolder.h"
#include "TraceCapture.h"
#include "PrefsStoreEngine.h"

namespace {
// A disk the test controls: it records what reaches it, can be held shut, and can be made slow.
class ControlledDisk {
public:
    PrefsWriter::WriteFn Writer() {
        return [this](const std::string& text, std::string& error) {
            std::unique_lock lock(mutex_);
            started_.push_back(text);
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            lock.unlock();
            std::this_thread::sleep_for(delay_);
            lock.lock();
            if (text == failing_) {
                error = "disk full";
                return false;
            }
            written_.push_back(text);
            return true;
        };
    }
    void Hold() { SetOpen(false); }
    void Release() { SetOpen(true); }
    void WaitUntilStarted(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.size() >= count; });
    }
    std::vector<std::string> written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

    std::chrono::milliseconds delay_{0};
    std::string failing_;

private:
    void SetOpen(bool open) {
        std::lock_guard lock(mutex_);
        open_ = open;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    std::vector<std::string> started_;
    std::vector<std::string> written_;
};

std::vector<std::string> Texts(const std::vector<PrefsWrite>& writes) {
    std::vector<std::string> texts;
    for (const PrefsWrite& write : writes) texts.push_back(write.text + (write.ok ? "" : " failed: " + write.error));
    return texts;
}
}  // namespace

// While one snapshot is being written, later ones queue; only the newest of them is written after it.
TEST(PrefsWriter, WritesInOrderAndTheNewestWaitingSnapshotWins) {
    ControlledDisk disk;
    PrefsWriter writer(disk.Writer());
    disk.Hold();
    writer.Submit("a");
    disk.WaitUntilStarted(1);
    writer.Submit("b");
    writer.Submit("c");
    EXPECT_TRUE(writer.TakeFinished().empty());
    disk.Release();
    writer.WaitUntilIdle();
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Texts(writer.TakeFinished()), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(writer.TakeFinished().empty()) << "each finished write is reported once";
}

TEST(PrefsWriter, WaitingReturnsOnlyOnceTheLastSnapshotIsOnDiskAndFailuresAreReported) {
    ControlledDisk disk;
    disk.delay_ = std::chrono::milliseconds(30);
    disk.failing_ = "full";
    PrefsWriter writer(disk.Writer());
    writer.Submit("full");
    writer.WaitUntilIdle();
    writer.Submit("slow");
    writer.WaitUntilIdle();
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"slow"}));
    EXPECT_EQ(Texts(writer.TakeFinished()), (std::vector<std::string>{"full failed: disk full", "slow"}));
}

TEST(PrefsWriter, EndingTheWriterStillWritesWhatWaits) {
    ControlledDisk disk;
    disk.delay_ = std::chrono::milliseconds(20);
    {
        PrefsWriter writer(disk.Writer());
        writer.Submit("last");
    }
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"last"}));
}

// The store's side: a flush in a frame touches no file; the frame's end hands over only the newest
// snapshot, and its trace line names exactly what reached the disk.
TEST(PrefsWriter, TheStoreWritesOnlyAtTheFramesEndAndOnlyTheNewestOfTheFrame) {
    TempFolder folder;
    TraceCapture trace;
    PrefsStore::Open(folder.path().string());
    PrefsStore::SetInt("music", 1);
    PrefsStore::Flush();
    PrefsStore::SetInt("music", 0);
    PrefsStore::Flush();
    EXPECT_FALSE(folder.Exists("prefs.json")) << "a flush is only a snapshot until the frame ends";

    PrefsStore::WaitUntilWritten();
    EXPECT_EQ(folder.Read("prefs.json"), R"({"music":0})");
    const auto flushes = trace.events("prefs-flush");
    ASSERT_EQ(flushes.size(), 1u);
    // FNV-1a 64 of {"music":0}, as the crash soak recomputes it from the file.
    EXPECT_EQ(flushes[0]["digest"], "50bf3f94f2b5ca6c");
}
