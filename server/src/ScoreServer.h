#pragma once
// The HTTP side: the single score request of the game, its limits, and the answer it reads.

#include <memory>
#include <string>

#include "PlayerIds.h"
#include "RedisLinks.h"
#include "ServerSettings.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class ScoreServer {
public:
    explicit ScoreServer(ServerSettings settings);
    ~ScoreServer();

    // Binds the listening socket; false with `error` set when that fails.
    bool Bind(std::string& error);
    int port() const { return port_; }
    // Serves until Stop (from another thread or a signal handler's thread).
    void Serve();
    void Stop();

    static constexpr const char* kPath = "/zelto/set_score.php";
    // The game's longest query is about a hundred characters.
    static constexpr std::size_t kMaxTargetLength = 256;

private:
    void Answer(const httplib::Request& request, httplib::Response& response);

    ServerSettings settings_;
    PlayerIds ids_;
    RedisLinks redis_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};
