#pragma once
// A blocking connection to one Redis, for the tests' own look into Redis.

#include <string>
#include <vector>

#include "RedisReply.h"

struct redisContext;

class RedisLink {
public:
    explicit RedisLink(redisContext* context) : context_(context) {}
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // Sends every command at once and reads all replies: one round trip. Empty on any
    // connection error or time-out.
    std::vector<Reply> Pipeline(const std::vector<std::vector<std::string>>& commands);

private:
    redisContext* context_;
};
