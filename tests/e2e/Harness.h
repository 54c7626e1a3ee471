#pragma once
// End-to-end runs of the game binary: a temporary folder per run, a script, the headless binary
// with chosen options, and everything the run left behind (exit status, stderr, trace, prefs,
// dumps and screenshots).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Json.h"

namespace e2e {

struct RunResult {
    int exitStatus = -1;  // -1 when the process did not exit normally (signal, time-out)
    std::string stderrText;
    std::string traceText;            // the trace file byte for byte
    std::vector<Json> trace;          // its lines, parsed (a bad line is a discarded value)
    std::optional<Json> prefs;        // prefs.json after the run; nullopt when there is none
    std::filesystem::path dir;        // the run's folder: relative FILE paths of the script land here

    // The trace events named `ev`, in order.
    std::vector<Json> Events(std::string_view ev) const;
    // A JSON file the script dumped; a discarded value when it is missing or unreadable.
    Json ReadDump(const std::string& file) const;
};

// A temporary folder with a data folder inside; removed when the object goes.
class RunFolder {
public:
    RunFolder();
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path dataDir() const { return path_ / "data"; }
    // Writes data/prefs.json before the run, as the game would have left it.
    void WritePrefs(const Json& prefs) const;

    // Runs the binary headless in this folder on `script`, with --data-dir, --trace and --script
    // given as paths relative to the folder (so two runs in two folders see the same command
    // line) and a refused loopback --score-server, followed by `options` (a --score-server there
    // wins). Gives up after `timeoutSeconds` and kills the process.
    RunResult Run(std::string_view script, const std::vector<std::string>& options = {},
                  int timeoutSeconds = 120) const;
    // The same in a window, as a player starts the game: SDL's dummy video and sound drivers, with
    // `environment` ("NAME=value") on top.
    RunResult RunInWindow(std::string_view script, const std::vector<std::string>& options = {},
                          const std::vector<std::string>& environment = {}, int timeoutSeconds = 120) const;

private:
    RunResult Launch(std::string_view script, const std::vector<std::string>& mode,
                     const std::vector<std::string>& options, const std::vector<std::string>& environment,
                     int timeoutSeconds) const;

    std::filesystem::path path_;
};

// The source tree's content folder, for runs that want the real scenes.
std::filesystem::path SourceContentDir();

std::string ReadFile(const std::filesystem::path& path);

}  // namespace e2e
