#pragma once
// What every fuzz target shares: a data folder of its own for the whole run, a fresh engine on the
// game's real content for each input, and a way to stop on a broken promise. libFuzzer calls each
// target's LLVMFuzzerTestOneInput once per input, in one process; no input sees what an earlier
// one left in the engine.

#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Device.h"
#include "EngineContext.h"
#include "GameEntry.h"
#include "GameSession.h"
#include "PrefsStore.h"
#include "SceneHost.h"
#include "Settings.h"
#include "PrefsStoreEngine.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"

inline std::string InputText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A failed check is a finding like a sanitizer report: libFuzzer saves the input that broke it.
// The message goes where the sanitizers report, which stays open when the game's log is silenced.
#define FUZZ_STRING(x) #x
#define FUZZ_LINE(x) FUZZ_STRING(x)
#define FUZZ_CHECK(condition)                                                                             \
    do {                                                                                                  \
        if (!(condition)) {                                                                               \
            __sanitizer_report_error_summary("fuzz check failed: " #condition " at " __FILE__ ":" FUZZ_LINE(__LINE__)); \
            abort();                                                                                      \
        }                                                                                                 \
    } while (0)

// A fresh folder under the temporary folder, removed when the run ends normally. scripts/fuzz.sh
// points TMPDIR at a folder of its own, in memory when the machine has one (every input goes to
// disk at least once), and removes that folder even after a finding.
class FuzzFolder {
public:
    FuzzFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelto-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        path_ = pattern;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::string path() const { return path_.string(); }

    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << bytes;
    }

    // Empties the folder, so that files one input left behind do not change how the next one runs.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(entry, ec);
    }

private:
    std::filesystem::path path_;
};

// The engine as the game starts it, made for one input: on the game's own content and a screen
// of the usual phone shape, the game's scenes and components registered, with an empty
// preferences store in the run's data folder.
class FuzzGame {
public:
    FuzzGame() {
        Screen::SetSize(1080, 1920);
        Settings::SetContentDir(std::string(ZELTO_SOURCE_DIR) + "/content");
        RegisterGame();
        static const FuzzFolder data;
        data.Clear();
        FUZZ_CHECK(PrefsStore::Open(data.path()));
        // As a new process: the game's own state afresh too.
        StartFreshSession();
    }

private:
    EngineContext engine_;  // first: made before everything above, gone after the input's game
};
