#pragma once
// Connections to Redis shared by the request threads. A request borrows one for its single round
// trip; a connection that failed is dropped, and the next borrower connects afresh, so the
// server recovers by itself when Redis comes back.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

struct ReplyDeleter {
    void operator()(redisReply* reply) const;
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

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
    // For a reply that makes no sense (such as a script Redis has forgotten): reconnect next time.
    void Discard() { broken_ = true; }
    // Loads `script` into Redis's cache; false when Redis refused it or could not be reached.
    bool LoadScript(const std::string& script);
    // The SHA1 of the loaded script, for EVALSHA.
    const std::string& scriptSha() const { return scriptSha_; }

private:
    redisContext* context_;
    std::string scriptSha_;
    bool broken_ = false;
};

class RedisLinks {
public:
    // `script` is loaded on every new connection, so it is there again after Redis restarts.
    RedisLinks(std::string host, int port, std::chrono::milliseconds timeout, std::string script);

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
    std::string script_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<RedisLink>> idle_;
};
