#pragma once
// The head of one HTTP/1.x request, read in exactly one way: a request that two readers could
// split differently (a body, a second Content-Length, a chunked encoding) is refused, and its
// connection closed, so nothing it carries can be taken for a request of its own.

#include <cstddef>
#include <string>
#include <string_view>

struct RequestHead {
    std::string method;
    std::string target;
    std::string forwardedFor;  // every X-Forwarded-For line, in order, as one list
    bool keepAlive = true;     // HTTP/1.1 unless "Connection: close"; HTTP/1.0 only with "keep-alive"
    bool http10 = false;       // an HTTP/1.0 client is told when the connection stays open
};

struct HeadReading {
    enum class Outcome { NeedMore, Complete, Refused };
    Outcome outcome = Outcome::NeedMore;
    std::size_t consumed = 0;  // Complete: the bytes of this head; what follows is the next request
    int status = 0;            // Refused: the answer, after which the connection is closed
};

// A game's request head is some two hundred bytes; proxies add a few lines.
constexpr std::size_t kMaxHeadBytes = 8192;
constexpr std::size_t kMaxHeaderLines = 64;
// The game's longest query is about a hundred characters.
constexpr std::size_t kMaxTargetLength = 256;

// Reads the head at the start of `bytes` (which holds at most kMaxHeadBytes of it).
HeadReading ReadRequestHead(std::string_view bytes, RequestHead& head);
