/*
 * Reports a node's failure and its recovery once each: a set under a mutex holds the addresses now
 * unusable, and insert and erase tell whether anything changed.
 */
#include "RedisNodeLog.h"

#include <cstdio>

void RedisNodeLog::Unusable(const std::string& address, const std::string& reason) {
    std::lock_guard lock(mutex_);
    if (unusable_.insert(address).second)
        std::fprintf(stderr, "zelto-score-server: cannot use Redis at %s: %s\n", address.c_str(), reason.c_str());
}

void RedisNodeLog::Usable(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (unusable_.erase(address) > 0)
        std::fprintf(stderr, "zelto-score-server: Redis at %s answers again\n", address.c_str());
}
