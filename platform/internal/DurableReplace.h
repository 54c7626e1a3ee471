#pragma once
// Replacing a file so that a crash or a power cut at any instant leaves either the old complete
// file or the new complete one: the text goes to a sibling file, which is synced to the disk
// before it is renamed over the old one, and the folder is synced after. Engine-internal.

#include <string>

// The system calls the replacement is made of, one by one, so that a test can watch their order
// or make one fail. Each answers false (with errno set) when it fails.
class FileSteps {
public:
    virtual ~FileSteps() = default;
    virtual int Create(const std::string& path) = 0;  // -1 when it fails
    virtual bool WriteAll(int fd, const std::string& data) = 0;
    virtual bool Sync(int fd) = 0;
    virtual bool Close(int fd) = 0;
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual void Remove(const std::string& path) = 0;
    virtual bool SyncFolder(const std::string& folder) = 0;
};

// The real calls.
FileSteps& SystemFileSteps();

// Puts `data` at `path` (in `folder`) durably; false with `error` set when it could not, in which
// case the old file is left as it was.
bool ReplaceDurably(const std::string& path, const std::string& folder, const std::string& data, std::string& error,
                    FileSteps& steps = SystemFileSteps());
