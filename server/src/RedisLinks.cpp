#include "RedisLinks.h"

#include <hiredis/hiredis.h>

#include <sys/time.h>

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
        if (redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()) != REDIS_OK) {
            broken_ = true;
            return {};
        }
    }
    std::vector<Reply> replies;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* reply = nullptr;
        if (redisGetReply(context_, &reply) != REDIS_OK || !reply) {
            broken_ = true;
            return {};
        }
        replies.emplace_back(static_cast<redisReply*>(reply));
    }
    return replies;
}

RedisLinks::RedisLinks(std::string host, int port, std::chrono::milliseconds timeout)
    : host_(std::move(host)), port_(port), timeout_(timeout) {}

RedisLinks::Lease::~Lease() {
    if (!link_ || link_->broken()) return;
    std::lock_guard lock(owner_.mutex_);
    owner_.idle_.push_back(std::move(link_));
}

RedisLinks::Lease RedisLinks::Borrow() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<RedisLink> link = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(link));
        }
    }
    return Lease(*this, Connect());
}

std::unique_ptr<RedisLink> RedisLinks::Connect() const {
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeout_.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>(timeout_.count() % 1000 * 1000);
    redisContext* context = redisConnectWithTimeout(host_.c_str(), port_, limit);
    if (!context) return nullptr;
    if (context->err || redisSetTimeout(context, limit) != REDIS_OK) {
        redisFree(context);
        return nullptr;
    }
    return std::make_unique<RedisLink>(context);
}
