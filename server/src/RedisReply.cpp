/*
 * Frees hiredis replies; an error's text is a view that dies with its reply.
 */
#include "RedisReply.h"

#include <hiredis/hiredis.h>

void ReplyDeleter::operator()(redisReply* reply) const { freeReplyObject(reply); }

std::string_view ErrorText(const redisReply& reply) {
    if (reply.type != REDIS_REPLY_ERROR) return {};
    return {reply.str, reply.len};
}
