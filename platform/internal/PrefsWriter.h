#pragma once
// The thread that puts the preferences on disk, so a save never stalls the frame that asked for it.
// It is handed whole snapshots of the store; a snapshot still waiting when a newer one arrives is
// dropped, never written, so the disk only ever sees whole snapshots in the order they were taken.
// Finished writes are collected for the main thread, which reports them. Engine-internal.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct PrefsWrite {
    std::string text;   // what was written (or was meant to be)
    bool ok = false;
    std::string error;  // why it failed, when it did
};

class PrefsWriter {
public:
    // Puts `text` on disk durably; false with `error` set when it could not.
    using WriteFn = std::function<bool(const std::string& text, std::string& error)>;

    explicit PrefsWriter(WriteFn write);
    // Writes what is still waiting, then ends the thread.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Queues `text` for writing, in place of any snapshot not yet begun.
    void Submit(std::string text);
    // The writes finished since the last call, oldest first.
    std::vector<PrefsWrite> TakeFinished();
    // Returns once nothing is waiting and nothing is being written.
    void WaitUntilIdle();

private:
    void Run();

    WriteFn write_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a snapshot arrived, or the writer must stop
    std::condition_variable idle_;  // a write finished
    std::optional<std::string> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::vector<PrefsWrite> finished_;
    std::thread thread_;  // last: it starts once everything above is ready
};
