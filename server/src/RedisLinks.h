#pragma once
// Blocking connections to one Redis, for the load test's seeding and Redis-only bound and for the
// tests' own look into Redis. A thread borrows one for a round trip; a connection that failed is
// dropped, and the next borrower connects afresh.

#include <chrono>
#include <memory>
#include <mutex>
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
    // connection error or time-out, after which the link is broken.
    std::vector<Reply> Pipeline(const std::vector<std::vector<std::string>>& commands);
    bool broken() const { return broken_; }
    // For a reply that makes no sense: reconnect next time.
    void Discard() { broken_ = true; }

private:
    redisContext* context_;
    bool broken_ = false;
};

class RedisLinks {
public:
    RedisLinks(std::string host, int port, std::chrono::milliseconds timeout);

    class Lease {
    public:
        Lease(RedisLinks& owner, std::unique_ptr<RedisLink> link) : owner_(owner), link_(std::move(link)) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        RedisLink& operator*() const { return *link_; }
        explicit operator bool() const { return link_ != nullptr; }

    private:
        RedisLinks& owner_;
        std::unique_ptr<RedisLink> link_;
    };

    // An idle link, or a new one; an empty lease when Redis cannot be reached within the time-out.
    Lease Borrow();

private:
    std::unique_ptr<RedisLink> Connect() const;

    std::string host_;
    int port_;
    std::chrono::milliseconds timeout_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<RedisLink>> idle_;
};
