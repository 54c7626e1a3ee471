#include "PrefsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "Json.h"
#include "EngineContext.h"
#include "Log.h"
#include "PrefsWriter.h"
#include "Trace.h"
#include "PrefsStoreEngine.h"

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

struct Store {
    Json values = Json::object();
    std::string folder;
    std::string path;
    bool opened = false;
    bool changed = false;
    // The newest snapshot flushed this frame, handed to the writer at the frame's end.
    std::optional<std::string> unsent;
    std::unique_ptr<PrefsWriter> writer;
};

Store& store() {
    return EngineContext::Current().Get<Store>();
}

std::string SystemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Keeps an unreadable file for whoever wants to look at it; earlier ones are never overwritten.
void MoveAside(const std::string& path, const std::string& reason) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        const fs::file_type type = fs::symlink_status(aside, ec).type();
        if (type == fs::file_type::not_found) {
            fs::rename(path, aside, ec);
            if (!ec) {
                Log::Info("prefs: " + path + " " + reason + "; moved to " + aside + ", starting empty");
                return;
            }
        }
        // A name whose status cannot be read would fail the same way at every try.
        if (ec) {
            Log::Info("prefs: " + path + " " + reason + "; could not move it aside: " + ec.message());
            return;
        }
    }
}

enum class ReadOutcome { Read, Missing, Unreadable, Unreachable };

// The file's text. Unreachable: not even its status can be read (a path too long, a folder that
// may not be entered), so nothing can be moved aside or written there either.
ReadOutcome ReadText(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    const fs::file_type type = fs::status(path, ec).type();
    if (type == fs::file_type::not_found) return ReadOutcome::Missing;
    if (ec) {
        error = ec.message();
        return ReadOutcome::Unreachable;
    }
    if (type != fs::file_type::regular) return ReadOutcome::Unreadable;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    if (!in) return ReadOutcome::Unreadable;
    text = contents.str();
    return ReadOutcome::Read;
}

// Only integers and strings are preferences; anything else in the file is left behind.
void Adopt(const Json& file, Json& values) {
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (it->is_number())
            values[it.key()] = JsonRead::Int(&it.value());
        else if (it->is_string())
            values[it.key()] = it.value();
        else
            Log::Info("prefs: dropped \"" + it.key() + "\": neither a number nor a string");
    }
}

bool Load(Store& s, std::string& error) {
    std::string text;
    switch (ReadText(s.path, text, error)) {
        case ReadOutcome::Missing: return true;
        case ReadOutcome::Unreachable: return false;
        case ReadOutcome::Unreadable: MoveAside(s.path, "cannot be read"); return true;
        case ReadOutcome::Read: break;
    }
    // The game's own file is a few KiB; a huge one is not the game's and would be slow to read.
    if (text.size() > kMaxFileBytes) {
        MoveAside(s.path, "is too large");
        return true;
    }
    const Json file = JsonRead::Parse(text);
    if (file.is_discarded() || !file.is_object()) {
        MoveAside(s.path, file.is_discarded() ? "is not JSON the game can read" : "is not a JSON object");
        return true;
    }
    Adopt(file, s.values);
    return true;
}

// FNV-1a 64 of the written text, in hex: lets a crash check name the exact snapshot on disk.
std::string Digest(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool SyncFolder(const std::string& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot open folder", folder);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = SystemError("cannot sync folder", folder);
    ::close(fd);
    return ok;
}

// Write a sibling file, make it durable, then rename it over the old one: at every instant the
// store's path holds either the old complete file or the new complete file.
bool ReplaceDurably(const std::string& path, const std::string& folder, const std::string& data, std::string& error) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("cannot create", temporary);
        return false;
    }
    bool ok = WriteAll(fd, data);
    if (!ok) error = SystemError("cannot write", temporary);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = SystemError("cannot sync", temporary);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot close", temporary);
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = SystemError("cannot rename over", path);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(folder, error);
}
}  // namespace

namespace PrefsStore {
bool HasKey(std::string_view key) { return store().values.contains(key); }

int GetInt(std::string_view key, int fallback) {
    const Json* value = JsonRead::Member(store().values, key);
    return value && value->is_number_integer() ? value->get<int>() : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const Json* value = JsonRead::Member(store().values, key);
    return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

void SetInt(std::string_view key, int value) {
    Json& slot = store().values[std::string(key)];
    if (slot.is_number_integer() && slot.get<int>() == value) return;
    slot = value;
    store().changed = true;
}

void SetString(std::string_view key, std::string_view value) {
    Json& slot = store().values[std::string(key)];
    if (slot.is_string() && slot.get_ref<const std::string&>() == value) return;
    slot = std::string(value);
    store().changed = true;
}

void DeleteKey(std::string_view key) {
    if (store().values.erase(std::string(key)) > 0) store().changed = true;
}

void Flush() {
    Store& s = store();
    if (!s.opened || !s.changed) return;
    // A string set from broken UTF-8 is written with replacement characters rather than not at all.
    s.unsent = s.values.dump(-1, ' ', false, Json::error_handler_t::replace);
    s.changed = false;
}

void HandOff() {
    Store& s = store();
    if (!s.writer) return;
    if (s.unsent) {
        s.writer->Submit(std::move(*s.unsent));
        s.unsent.reset();
    }
    for (const PrefsWrite& write : s.writer->TakeFinished()) {
        if (write.ok) {
            Trace::Emit("prefs-flush", {{"digest", Digest(write.text)}});
        } else {
            Log::Info("prefs: flush failed, will retry at the next one: " + write.error);
            s.changed = true;
        }
    }
}

void WaitUntilWritten() {
    HandOff();
    if (!store().writer) return;
    store().writer->WaitUntilIdle();
    HandOff();
}

bool Open(const std::string& dataDir) {
    // What an earlier opening still had to write lands in its own folder, reported as usual.
    WaitUntilWritten();
    Store& s = store();
    s = Store();
    s.folder = dataDir.empty() ? "." : dataDir;
    s.path = (fs::path(s.folder) / "prefs.json").string();
    std::error_code ec;
    fs::create_directories(s.folder, ec);
    if (ec) Log::Info("prefs: cannot create the data folder " + s.folder + ": " + ec.message());
    std::string reason;
    if (!Load(s, reason)) {
        Log::Info("prefs: cannot reach " + s.path + ": " + reason);
        return false;
    }
    s.writer = std::make_unique<PrefsWriter>([path = s.path, folder = s.folder](const std::string& text, std::string& error) {
        return ReplaceDurably(path, folder, text, error);
    });
    s.opened = true;
    return true;
}

const std::string& filePath() { return store().path; }
}  // namespace PrefsStore
