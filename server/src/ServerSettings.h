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

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    std::string redisHost = "127.0.0.1";
    int redisPort = 6379;
    // Both the connect and each round trip; past it the request gets a 503 rather than waiting.
    std::chrono::milliseconds redisTimeout{250};
    std::string certFile;  // both set: HTTPS
    std::string keyFile;
    std::vector<std::string> secrets;  // newest first
    std::vector<std::string> trustedProxies;
    RateLimits limits;
    int threads = 8;
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
};
