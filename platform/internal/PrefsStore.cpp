#include "PrefsStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "Json.h"
#include "EngineContext.h"
#include "Log.h"
#include "DurableReplace.h"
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
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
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
    // A game that cannot save would play on and lose everything at the end.
    if (ec || !fs::is_directory(s.folder) || ::access(s.folder.c_str(), W_OK) != 0) {
        Log::Info("prefs: cannot reach the data folder " + s.folder + ": " +
                  (ec ? ec.message() : std::string("it is not a folder the game may write in")));
        return false;
    }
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
