#pragma once
// Everything a score server process is told at start.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RateLimits {
    std::int64_t newIds = 20;        // new player ids per address and window
    std::int64_t submissions = 120;  // scores sent per address and window
    std::int64_t windowSeconds = 3600;
};

struct HostPort {
    std::string host;
    int port = 0;
};

// How the server reaches Redis: any node of a cluster, a single primary, or the Sentinels that
// name a single primary.
struct RedisAccess {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::vector<HostPort> sentinels;  // set: the primary is whichever they name, --redis is not used
    std::string sentinelPrimary = "zelto";
    std::string password;  // empty: no AUTH; never printed or logged
    std::string sentinelPassword;  // the Sentinels' own (their requirepass), likewise
    // Both the connect and each answer; past it the request gets a 503 rather than waiting.
    std::chrono::milliseconds timeout{250};
    // A write is acknowledged to the player only once this many replicas have it (WAIT), so a
    // promoted replica cannot come up without it. 0: the primary's word is enough.
    int waitReplicas = 0;
};

// What one HTTP connection may cost the server before it is closed.
struct FrontLimits {
    std::chrono::milliseconds requestTimeout{10'000};  // from a request's first byte to its last
    std::chrono::milliseconds idleTimeout{30'000};     // a kept-alive connection with no request
    int maxConnections = 10'000;                       // past it a new connection is closed at once
};

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    RedisAccess redis;
    std::string certFile;  // both set: HTTPS
    std::string keyFile;
    std::vector<std::string> secrets;  // newest first
    std::vector<std::string> trustedProxies;
    RateLimits limits;
    FrontLimits front;
    int threads = 1;  // event loops; each has its own connections to Redis
    std::string removePlayer;  // set: remove this player from every board and exit instead of serving
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
};
