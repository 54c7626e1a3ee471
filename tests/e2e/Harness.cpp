#include "e2e/Harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/JsonText.h"

namespace e2e {
namespace fs = std::filesystem;

namespace {
void WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Starts the binary in `dir` with `args` (args[0] is the binary) and this process's environment
// with `environment` ("NAME=value") put over it, and waits for it.
int Execute(const fs::path& dir, const std::vector<std::string>& args, int timeoutSeconds,
            const std::vector<std::string>& environment = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : environment) replaced = replaced || mine.starts_with(name);
        if (!replaced) envp.push_back(*e);
    }
    envp.push_back(nullptr);

    // Spawned rather than forked: a fork copies the page tables of this whole process (under the
    // sanitizers, their shadow memory's too) only for the child to drop them at once, and this runs
    // for every game an end-to-end test plays. A game that cannot be started reads as exit status
    // 127, as from a shell.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const std::string stderrPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 127;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    return text.str();
}

fs::path SourceContentDir() { return fs::path(ZELTO_SOURCE_DIR) / "content"; }

std::vector<Json> RunResult::Events(std::string_view ev) const {
    std::vector<Json> found;
    for (const Json& line : trace)
        if (line.is_object() && line.value("ev", "") == ev) found.push_back(line);
    return found;
}

Json RunResult::ReadDump(const std::string& file) const {
    return ParseJsonText(ReadFile(dir / file));
}

RunFolder::RunFolder() {
    std::string pattern = (fs::temp_directory_path() / "zelto-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
    fs::create_directories(dataDir());
}

RunFolder::~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void RunFolder::WritePrefs(const Json& prefs) const { WriteFile(dataDir() / "prefs.json", prefs.dump()); }

RunResult RunFolder::Run(std::string_view script, const std::vector<std::string>& options, int timeoutSeconds) const {
    return Launch(script, {"--headless"}, options, {}, timeoutSeconds);
}

RunResult RunFolder::RunInWindow(std::string_view script, const std::vector<std::string>& options,
                                 const std::vector<std::string>& environment, int timeoutSeconds) const {
    // A driver the caller names is the only setting of its name: of two, a C program reads the
    // first and a shell (the arm64 game's launcher) keeps the last.
    std::vector<std::string> drivers = environment;
    for (const std::string_view driver : {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}) {
        const std::string_view name = driver.substr(0, driver.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(), [&](const std::string& e) { return e.starts_with(name); }))
            drivers.emplace_back(driver);
    }
    return Launch(script, {}, options, drivers, timeoutSeconds);
}

RunResult RunFolder::Launch(std::string_view script, const std::vector<std::string>& mode,
                            const std::vector<std::string>& options, const std::vector<std::string>& environment,
                            int timeoutSeconds) const {
    WriteFile(path_ / "script.txt", script);
    std::error_code ignored;
    fs::remove(path_ / "trace.jsonl", ignored);

    // Score requests go to a loopback port nobody listens on unless a test names its own server,
    // so no run reaches beyond this machine (not even for a name lookup).
    std::vector<std::string> args{ZELTO_BINARY};
    args.insert(args.end(), mode.begin(), mode.end());
    for (const char* arg : {"--data-dir", "data", "--trace", "trace.jsonl", "--script", "script.txt", "--score-server",
                            "http://127.0.0.1:9"})
        args.emplace_back(arg);
    args.insert(args.end(), options.begin(), options.end());

    RunResult result;
    result.dir = path_;
    result.exitStatus = Execute(path_, args, timeoutSeconds, environment);
    result.stderrText = ReadFile(path_ / "stderr.txt");
    result.traceText = ReadFile(path_ / "trace.jsonl");
    std::istringstream lines(result.traceText);
    for (std::string line; std::getline(lines, line);) result.trace.push_back(ParseJsonText(line));
    if (fs::exists(dataDir() / "prefs.json"))
        result.prefs = ParseJsonText(ReadFile(dataDir() / "prefs.json"));
    return result;
}

}  // namespace e2e
