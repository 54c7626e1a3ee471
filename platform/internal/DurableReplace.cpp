/*
 * Replaces a file by way of a sibling ending in ".tmp", through a set of steps that can be swapped
 * for others. ReplaceDurably creates, writes, syncs and closes the sibling, renames it over the
 * target and then syncs the folder. A failure before the rename has taken effect removes the
 * sibling and leaves the target untouched.
 */
#include "DurableReplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
std::string SystemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

class PosixFileSteps final : public FileSteps {
public:
    int Create(const std::string& path) override {
        // O_TRUNC empties a sibling left over from an interrupted run.
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    bool WriteAll(int fd, const std::string& data) override {
        std::size_t done = 0;
        while (done < data.size()) {
            // A write may take only part of the data: if 6 of 10 bytes went, the next call starts
            // at byte 6 and asks for 4.
            const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += std::size_t(n);
        }
        return true;
    }
    bool Sync(int fd) override { return ::fsync(fd) == 0; }
    bool Close(int fd) override { return ::close(fd) == 0; }
    bool Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    void Remove(const std::string& path) override { ::unlink(path.c_str()); }
    bool SyncFolder(const std::string& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::fsync(fd) == 0;
        ::close(fd);
        return ok;
    }
};
}  // namespace

FileSteps& SystemFileSteps() {
    static PosixFileSteps steps;
    return steps;
}

bool ReplaceDurably(const std::string& path, const std::string& folder, const std::string& data, std::string& error,
                    FileSteps& steps) {
    const std::string temporary = path + ".tmp";
    const int fd = steps.Create(temporary);
    if (fd < 0) {
        error = SystemError("cannot create", temporary);
        return false;
    }
    bool ok = steps.WriteAll(fd, data);
    if (!ok) error = SystemError("cannot write", temporary);
    // Each error text is built right after the step that failed, before another call can change
    // errno.
    if (ok && !steps.Sync(fd)) {
        ok = false;
        error = SystemError("cannot sync", temporary);
    }
    // Close runs even after a failed write or sync, so the descriptor is not leaked; the test of
    // ok keeps the first error's text.
    if (!steps.Close(fd) && ok) {
        ok = false;
        error = SystemError("cannot close", temporary);
    }
    if (ok && !steps.Rename(temporary, path)) {
        ok = false;
        error = SystemError("cannot rename over", path);
    }
    if (!ok) {
        steps.Remove(temporary);
        return false;
    }
    // The rename is an entry in the folder, so it is the folder that must be synced for it to
    // last.
    if (!steps.SyncFolder(folder)) {
        error = SystemError("cannot sync folder", folder);
        return false;
    }
    return true;
}
