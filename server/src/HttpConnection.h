#pragma once
// One client connection of the HTTP front, driven by its event loop: a connection costs its
// buffers and a socket, never a thread, however slowly its client sends. Requests are read one
// at a time and answered in order; a request that takes too long to arrive, or a connection
// idle past its limit, is closed.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "PageBuffer.h"
#include "RequestHead.h"
#include "ServerSettings.h"

struct HttpAnswer {
    int status = 200;
    std::string json;  // empty: no body
};

// Answers one request; `done` may be called later, on the same event loop.
using Responder =
    std::function<void(const RequestHead& head, const std::string& peer, std::function<void(HttpAnswer)> done)>;

template <class Stream>
class HttpConnection : public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    // `open` counts the front's connections; this one is already in it and leaves it when destroyed.
    HttpConnection(Stream stream, const FrontLimits& limits, const Responder& responder, std::atomic<int>& open);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void Start();

private:
    using Clock = std::chrono::steady_clock;

    void ReadMore();
    void Step();
    void Write(const HttpAnswer& answer, bool keepAlive, bool http10 = false);
    void Linger();
    void Drain();
    void Close();
    // Sets the time past which the connection is closed, whether sooner or later than before.
    void CloseAt(Clock::time_point deadline);
    boost::asio::ip::tcp::socket& Socket();

    Stream stream_;
    const FrontLimits& limits_;
    const Responder& responder_;
    std::atomic<int>& open_;
    std::string peer_;
    boost::asio::steady_timer timer_;
    Clock::time_point deadline_ = Clock::time_point::max();  // closed once it passes
    Clock::time_point armedFor_ = Clock::time_point::max();  // when the timer wakes; max: not armed
    PageBuffer input_{kMaxHeadBytes};
    std::size_t filled_ = 0;
    std::string output_;
    RequestHead head_;
};

using PlainConnection = HttpConnection<boost::asio::ip::tcp::socket>;
using TlsConnection = HttpConnection<boost::asio::ssl::stream<boost::asio::ip::tcp::socket>>;

// The status line, headers and body of an answer; `http10`: to a client that keeps the connection
// only when told so.
std::string FormatAnswer(const HttpAnswer& answer, bool keepAlive, bool http10);
