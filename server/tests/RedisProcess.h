#pragma once
// A throwaway redis-server on a free loopback port, its files in a temporary folder; for tests.

#include <sys/types.h>

#include <string>
#include <vector>

#include "RedisLinks.h"

class RedisProcess {
public:
    // Starts it, with `extra` arguments (such as "--maxmemory-policy", "allkeys-lru"); throws when
    // it does not answer.
    explicit RedisProcess(std::vector<std::string> extra = {});
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    int port() const { return port_; }
    void Stop();
    // Starts it again on the same port, empty: what a restart without persistence looks like.
    void Start();

    // One command on a fresh connection; empty when Redis does not answer.
    Reply Command(const std::vector<std::string>& command) const;

private:
    std::vector<std::string> extra_;
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();

// Starts `args` (args[0] is the program) with stdout on a pipe and waits for its first line;
// stderr goes to `stderrFile` when one is named.
struct ChildProcess {
    pid_t pid = -1;
    std::string firstLine;
};
ChildProcess StartAndReadFirstLine(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                                   const std::string& stderrFile = "");
void StopChild(pid_t pid);
