/*
 * Runs a batch of commands over a blocking hiredis context, which the link owns and frees.
 */
#include "RedisLinks.h"

#include <hiredis/hiredis.h>

RedisLink::~RedisLink() { redisFree(context_); }

std::vector<Reply> RedisLink::Pipeline(const std::vector<std::vector<std::string>>& commands) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& command : commands) {
        argv.clear();
        lengths.clear();
        for (const std::string& arg : command) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        // hiredis copies the arguments into its output buffer, so both vectors can be reused for
        // the next command.
        if (redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()) != REDIS_OK)
            return {};
    }
    std::vector<Reply> replies;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* reply = nullptr;
        // The first call also sends the buffered commands. An error reply from Redis is kept like
        // the others.
        if (redisGetReply(context_, &reply) != REDIS_OK || !reply) return {};
        replies.emplace_back(static_cast<redisReply*>(reply));
    }
    return replies;
}
