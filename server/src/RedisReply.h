#pragma once
// An owned reply of hiredis, and what the boards' code asks of one.

#include <memory>
#include <string_view>

struct redisReply;

struct ReplyDeleter {
    void operator()(redisReply* reply) const;
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// The text of an error reply ("MOVED 3999 127.0.0.1:7001"); empty for any other reply.
std::string_view ErrorText(const redisReply& reply);
