#pragma once
// The server's word on the Redis nodes it uses: one line when a node cannot be used and one when
// it answers again, for the whole server, however many event loops hold a connection to it.

#include <mutex>
#include <set>
#include <string>

class RedisNodeLog {
public:
    // A connection to `address` failed after it had worked (or at its first try).
    void Unusable(const std::string& address, const std::string& reason);
    // A connection to `address` answered after it had failed.
    void Usable(const std::string& address);

private:
    std::mutex mutex_;
    std::set<std::string> unusable_;  // as last logged
};
