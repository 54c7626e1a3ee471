#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

std::vector<char*> ArgvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs a command to its end with its output discarded; true when it exits with 0.
bool RunQuietly(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = ArgvOf(args);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

HttpTestServer::Options HttpTestServer::Options::Answering(std::vector<std::string> bodies, int status) {
    Options options;
    options.bodies = std::move(bodies);
    options.status = status;
    return options;
}

HttpTestServer::Options HttpTestServer::Options::InMode(std::string mode) {
    Options options;
    options.mode = std::move(mode);
    return options;
}

HttpTestServer::Options HttpTestServer::Options::WithBodySize(int bytes) {
    Options options;
    options.bodySize = bytes;
    return options;
}

HttpTestServer::HttpTestServer(Options options) : options_(std::move(options)) {
    char pattern[] = "/tmp/zelto-http-XXXXXX";
    if (!mkdtemp(pattern)) {
        error_ = "cannot create a temporary folder";
        return;
    }
    dir_ = pattern;

    // Debian's interpreter, which the build's packages install and the tools name: a python3 found
    // first on the path may be a version manager's shim, whose start alone takes longer than most of
    // the tests that start a server.
    std::vector<std::string> args = {"/usr/bin/python3", std::string(ZELTO_SOURCE_DIR) + "/tests/servers/score_server.py",
                                      "--mode", options_.mode, "--status", std::to_string(options_.status),
                                      "--size", std::to_string(options_.bodySize), "--log", dir_ + "/requests.log"};
    for (const auto& body : options_.bodies) {
        args.push_back("--body");
        args.push_back(body);
    }
    if (!options_.tlsName.empty()) {
        if (!MakeCertificate(options_.tlsName)) return;
        args.insert(args.end(), {"--cert", certificatePath(), "--key", dir_ + "/key.pem"});
    }
    Launch(args);
}

HttpTestServer::~HttpTestServer() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string HttpTestServer::baseUrl() const {
    return (options_.tlsName.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port_);
}

std::vector<std::string> HttpTestServer::requests() const {
    std::vector<std::string> lines;
    std::ifstream log(dir_ + "/requests.log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

bool HttpTestServer::MakeCertificate(const std::string& subjectAltName) {
    const bool made = RunQuietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                  "-nodes", "-days", "1", "-subj", "/CN=zelto test server", "-addext",
                                  "subjectAltName=" + subjectAltName, "-keyout", dir_ + "/key.pem", "-out",
                                  certificatePath()});
    if (!made) error_ = "openssl could not make a certificate";
    return made;
}

bool HttpTestServer::Launch(const std::vector<std::string>& args) {
    int output[2];
    if (pipe(output) != 0) {
        error_ = "cannot make a pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<std::string> argsCopy = args;
    std::vector<char*> argv = ArgvOf(argsCopy);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(output[0]);
        error_ = "cannot start python3";
        return false;
    }

    // The server's first line is "port N"; give it a few seconds to come up.
    std::string line;
    pollfd waiting{output[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&waiting, 1, 10000) > 0) {
        char buffer[64];
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    if (line.rfind("port ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
    if (port_ <= 0) error_ = "the test server did not report its port";
    return port_ > 0;
}

int UnusedLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}
