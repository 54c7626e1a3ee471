#pragma once
// The score server: the game's one score request on an event-driven HTTP front, its limits, the
// boards in Redis, and the answer the game reads. Each event loop serves its share of the
// connections and has its own connections to Redis, shared by all of its requests.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpConnection.h"
#include "PlayerIds.h"
#include "RedisNodeLog.h"
#include "ServerSettings.h"

class ScoreServer {
public:
    explicit ScoreServer(ServerSettings settings);
    ~ScoreServer();

    // Binds the listening socket (and loads the TLS certificate); false with `error` set when that fails.
    bool Bind(std::string& error);
    int port() const { return port_; }
    // Asks the nodes that hold the boards whether they can keep them: the reason when one of them
    // may evict them (the server must not start), else empty. Unreachable nodes only log.
    std::string CheckRedis();
    // An operator's removal of a cheater: `playerId` leaves every board. How many boards held
    // them; nullopt when Redis could not be reached. Runs before Serve, never beside it.
    std::optional<int> RemovePlayer(const std::string& playerId);
    // Serves until Stop (from another thread or a signal handler's thread).
    void Serve();
    void Stop();
    int openConnections() const { return open_; }

    static constexpr const char* kPath = "/zelto/set_score.php";
    static constexpr std::size_t kMaxTargetLength = ::kMaxTargetLength;

private:
    struct Loop;

    void Accept();
    void TrimMemoryLater();
    void Answer(Loop& loop, const RequestHead& head, const std::string& peer, std::function<void(HttpAnswer)> done);

    ServerSettings settings_;
    PlayerIds ids_;
    RedisNodeLog redisLog_;  // before the loops, whose connections write to it
    std::atomic<int> open_{0};  // outlives the loops: their connections leave it as they go
    std::optional<boost::asio::ssl::context> tls_;
    std::vector<std::unique_ptr<Loop>> loops_;
    boost::asio::io_context accepting_{1};  // the acceptor and the memory check, on a thread of their own
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
    std::size_t nextLoop_ = 0;
    std::unique_ptr<boost::asio::steady_timer> trimTimer_;
    int peakSinceTrim_ = 0;
    int port_ = 0;
};
