#pragma once
// A throwaway redis-server on a free loopback port, its files in a temporary folder; for tests.

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "RedisLinks.h"

class RedisProcess {
public:
    // Starts it, with `extra` arguments (such as "--maxmemory-policy", "allkeys-lru"); throws when
    // it does not answer.
    // `port` 0: any free one. `configFile`, when given, is read first (a Sentinel needs one).
    explicit RedisProcess(std::vector<std::string> extra = {}, int port = 0, std::string configFile = "");
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    int port() const { return port_; }
    void Stop();
    // Ends it at once, as a crashed or cut-off machine would: no clean shutdown.
    void Kill();
    void Signal(int signal) const;
    // Starts it again on the same port, empty: what a restart without persistence looks like.
    void Start();

    // One command on a fresh connection; empty when Redis does not answer.
    Reply Command(const std::vector<std::string>& command) const;

private:
    std::vector<std::string> extra_;
    std::string configFile_;
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();
// True when nothing listens on `port` of 127.0.0.1 now.
bool LoopbackPortIsFree(int port);

// Starts `args` (args[0] is the program) with stdout on a pipe and waits for its first line;
// stderr goes to `stderrFile` when one is named.
struct ChildProcess {
    pid_t pid = -1;
    std::string firstLine;
};
ChildProcess StartAndReadFirstLine(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                                   const std::string& stderrFile = "");
void StopChild(pid_t pid, int signal = SIGTERM);
