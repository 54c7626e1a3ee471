/*
 * Forks and execs the child processes the tests need, and sends commands to a redis-server over a
 * new connection each time. Start spawns the server and sends PING until it answers; Stop and Kill
 * both go through StopChild, which signals the child and waits for its end. The constructor picks
 * the port and the folder once, so a later Start comes back at the same address.
 * StartAndReadFirstLine shares Spawn, but takes the child's stdout through a pipe.
 */
#include "RedisProcess.h"

#include <hiredis/hiredis.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {
// Both pointer arrays are filled before the fork, so the child need not allocate: another thread
// of the parent could have held the heap's lock at that moment. The pointers borrow from `args`
// and `environment`.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, int stdoutFd,
            const std::string& stderrFile = "") {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A test that dies takes its servers with it: none is left running on the machine.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int null = open("/dev/null", O_WRONLY);
        dup2(stdoutFd >= 0 ? stdoutFd : null, STDOUT_FILENO);
        if (!stderrFile.empty()) dup2(open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        // Reached only when the exec failed. _exit skips the exit handlers and buffered output
        // that the child copied from the test.
        _exit(127);
    }
    return pid;
}
}  // namespace

namespace {
// Binds `port` (0: any) on 127.0.0.1 and gives it back: the port bound, or 0 when it was taken.
int BindLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    // getsockname writes the port the system chose into `address`, which is how port 0 turns into
    // a real number.
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}
}  // namespace

int FreeLoopbackPort() {
    const int port = BindLoopback(0);
    if (port == 0) throw std::runtime_error("no free loopback port");
    return port;
}

bool LoopbackPortIsFree(int port) { return BindLoopback(port) == port; }

RedisProcess::RedisProcess(std::vector<std::string> extra, int port, std::string configFile)
    : extra_(std::move(extra)), configFile_(std::move(configFile)), port_(port) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelto-redis-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    dir_ = pattern;
    if (port_ == 0) port_ = FreeLoopbackPort();
    Start();
}

RedisProcess::~RedisProcess() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void RedisProcess::Start() {
    std::vector<std::string> args{"redis-server", "--bind", "127.0.0.1", "--port",       std::to_string(port_),
                                  "--dir",        dir_,     "--save",    "",             "--appendonly", "no"};
    // redis-server takes a configuration file only as its first argument, before the options.
    if (!configFile_.empty()) args.insert(args.begin() + 1, configFile_);
    args.insert(args.end(), extra_.begin(), extra_.end());
    pid_ = Spawn(args, {}, -1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        Reply pong = Command({"PING"});
        // A Redis with a password answers NOAUTH: up, all the same.
        if (pong && (pong->type == REDIS_REPLY_STATUS || pong->type == REDIS_REPLY_ERROR)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("redis-server did not start on port " + std::to_string(port_));
}

void RedisProcess::Stop() {
    StopChild(pid_);
    pid_ = -1;
}

void RedisProcess::Kill() {
    StopChild(pid_, SIGKILL);
    pid_ = -1;
}

void RedisProcess::Signal(int signal) const { kill(pid_, signal); }

Reply RedisProcess::Command(const std::vector<std::string>& command) const {
    redisContext* context = redisConnectWithTimeout("127.0.0.1", port_, timeval{1, 0});
    // On a failed connection hiredis still hands back a context, with `err` set, and it has to be
    // freed.
    if (!context || context->err) {
        if (context) redisFree(context);
        return nullptr;
    }
    RedisLink link(context);
    std::vector<Reply> replies = link.Pipeline({command});
    return replies.empty() ? nullptr : std::move(replies[0]);
}

ChildProcess StartAndReadFirstLine(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                                   const std::string& stderrFile) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    ChildProcess child;
    child.pid = Spawn(args, environment, out[1], stderrFile);
    // While the parent held this end open, the read below would never see the end of a child that
    // exits without a line.
    close(out[1]);
    for (char c; read(out[0], &c, 1) == 1 && c != '\n';) child.firstLine += c;
    close(out[0]);
    return child;
}

void StopChild(pid_t pid, int signal) {
    // kill with -1 would signal every process the user may signal, and 0 the test's own group. The
    // early return also makes a second Stop harmless.
    if (pid <= 0) return;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
}
