#pragma once
// What every fuzz target shares: a data folder of its own for the whole run, the engine on the
// game's real content, and a way to stop on a broken promise. libFuzzer calls each target's
// LLVMFuzzerTestOneInput once per input, in one process, so the world is set up once and each
// input leaves it as it found it.

#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Device.h"
#include "GameEntry.h"
#include "GameSession.h"
#include "Input.h"
#include "PrefsStore.h"
#include "SceneHost.h"
#include "Settings.h"
#include "Time.h"
#include "InputEngine.h"
#include "PrefsStoreEngine.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"
#include "TimeEngine.h"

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

// The engine as the game starts it, on the game's own content and a screen of the usual phone
// shape, with an empty preferences store in its own folder.
inline const FuzzFolder& GameWorld() {
    static const FuzzFolder data = [] {
        Screen::SetSize(1080, 1920);
        Settings::SetContentDir(std::string(ZELTO_SOURCE_DIR) + "/content");
        RegisterGame();
        return FuzzFolder();
    }();
    static const bool opened = PrefsStore::Open(data.path());
    FUZZ_CHECK(opened);
    return data;
}

// Before each input, as a new process: no scene, the clock at zero, no touch, a fresh game session.
inline void ResetEngine() {
    SceneHost::Shutdown();
    Time::Reset();
    Input::Reset();
    StartFreshSession();
}
