/*
 * Runs one writer thread over a single waiting slot: Submit replaces whatever is still in it, and
 * Run moves the text out, writes it with the lock released and files the result for TakeFinished.
 * One mutex guards the slot, both flags and the results.
 */
#include "PrefsWriter.h"

#include <utility>

PrefsWriter::PrefsWriter(WriteFn write) : write_(std::move(write)), thread_([this] { Run(); }) {}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PrefsWriter::Submit(std::string text) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(text);
    }
    wake_.notify_one();
}

std::vector<PrefsWrite> PrefsWriter::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void PrefsWriter::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void PrefsWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        // Stopping still writes the last snapshot: it is the one the player expects to find.
        if (!waiting_) return;
        PrefsWrite write{std::move(*waiting_), false, {}};
        waiting_.reset();
        // Set before the lock is dropped: the slot is already empty, so without this flag
        // WaitUntilIdle could return in the middle of a write.
        writing_ = true;
        lock.unlock();
        write.ok = write_(write.text, write.error);
        lock.lock();
        writing_ = false;
        finished_.push_back(std::move(write));
        idle_.notify_all();
    }
}
