#pragma once
// One connection to one Redis node, shared by every request of an event loop: commands are
// written back to back as they come and their replies matched to them in order, so a loop needs
// no thread per round trip. A connection that fails fails every command waiting on it, and the
// next command connects afresh, so the server recovers by itself when the node is back.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "RedisNodeLog.h"
#include "RedisReply.h"
#include "ServerSettings.h"

struct redisReader;

class RedisConnection {
public:
    // Called once per command: its reply, or nullptr when the node could not be reached or did
    // not answer within the time-out.
    using Callback = std::function<void(Reply)>;

    enum class Role { Boards, Sentinel };
    // A Sentinel is sent its own password, if any, and not the eviction check: it keeps no boards.
    RedisConnection(boost::asio::io_context& loop, std::string host, int port, const RedisAccess& access,
                    RedisNodeLog& log, Role role = Role::Boards);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    void Send(const std::vector<std::string>& command, Callback callback);

    const std::string& address() const { return address_; }
    // Set once the node was found unfit to keep the boards (it may evict them): why.
    const std::string& refusal() const { return refusal_; }

private:
    enum class State { Closed, Connecting, Open };
    struct Waiting {
        Callback callback;
        std::chrono::steady_clock::time_point deadline;
    };

    void Connect();
    void SendGreeting();
    void Flush();
    void Read();
    void ArmTimer();
    void Fail(const std::string& reason);

    boost::asio::io_context& loop_;
    std::string host_;
    int port_;
    std::string address_;  // "host:port", for the log
    const RedisAccess& access_;
    RedisNodeLog& log_;
    Role role_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    State state_ = State::Closed;
    unsigned generation_ = 0;  // handlers of a failed socket see a newer one and stop
    std::string outbox_;       // commands not yet handed to the socket
    std::string writing_;      // commands the socket is writing now
    bool timerArmed_ = false;
    bool flushQueued_ = false;  // a Flush is posted to run after the handlers that are ready now
    std::deque<Waiting> waiting_;
    std::vector<char> input_;
    redisReader* reader_;
    bool reachable_ = true;  // as last told to the log
    std::string refusal_;
};

// Appends `command` to `out` in the protocol's form.
void AppendCommand(std::string& out, const std::vector<std::string>& command);
