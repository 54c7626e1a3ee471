#include "HttpConnection.h"

#include <boost/asio/write.hpp>

#include <cstring>
#include <type_traits>

namespace asio = boost::asio;

namespace {
// A client told to go away may still be sending; its bytes are read and dropped this long, so
// that closing with them unread does not reset the connection before the answer has arrived.
constexpr std::chrono::milliseconds kLingerTime{1000};

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 413: return "Content Too Large";
        case 414: return "URI Too Long";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}
}  // namespace

std::string FormatAnswer(const HttpAnswer& answer, bool keepAlive, bool http10) {
    std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
    text += answer.json.empty() ? "Content-Type: text/plain\r\n" : "Content-Type: application/json\r\n";
    text += "Content-Length: " + std::to_string(answer.json.size()) + "\r\n";
    if (!keepAlive) text += "Connection: close\r\n";
    else if (http10) text += "Connection: keep-alive\r\n";
    text += "\r\n";
    text += answer.json;
    return text;
}

template <class Stream>
HttpConnection<Stream>::HttpConnection(Stream stream, const FrontLimits& limits, const Responder& responder,
                                       std::atomic<int>& open)
    : stream_(std::move(stream)),
      limits_(limits),
      responder_(responder),
      open_(open),
      timer_(Socket().get_executor()) {}

template <class Stream>
HttpConnection<Stream>::~HttpConnection() {
    --open_;
}

template <class Stream>
asio::ip::tcp::socket& HttpConnection<Stream>::Socket() {
    if constexpr (std::is_same_v<Stream, asio::ip::tcp::socket>) return stream_;
    else return stream_.next_layer();
}

template <class Stream>
void HttpConnection<Stream>::Start() {
    boost::system::error_code error;
    peer_ = Socket().remote_endpoint(error).address().to_string();
    if (error) return;
    Socket().set_option(asio::ip::tcp::no_delay(true), error);
    if constexpr (std::is_same_v<Stream, asio::ip::tcp::socket>) {
        ReadMore();
    } else {
        CloseAt(Clock::now() + limits_.requestTimeout);
        stream_.async_handshake(asio::ssl::stream_base::server,
                                [self = this->shared_from_this()](const boost::system::error_code& handshakeError) {
                                    if (handshakeError) return self->Close();
                                    self->ReadMore();
                                });
    }
}

template <class Stream>
void HttpConnection<Stream>::ReadMore() {
    // An idle connection waits for a request's first byte; a started request must finish in time.
    const bool idle = filled_ == 0;
    if (idle) CloseAt(Clock::now() + limits_.idleTimeout);
    stream_.async_read_some(asio::buffer(input_.data() + filled_, input_.size() - filled_),
                            [self = this->shared_from_this(), idle](const boost::system::error_code& error,
                                                                     std::size_t length) {
                                if (error) return self->Close();
                                if (idle) self->CloseAt(Clock::now() + self->limits_.requestTimeout);
                                self->filled_ += length;
                                self->Step();
                            });
}

template <class Stream>
void HttpConnection<Stream>::Step() {
    const HeadReading reading = ReadRequestHead(std::string_view(input_.data(), filled_), head_);
    switch (reading.outcome) {
        case HeadReading::Outcome::NeedMore: return ReadMore();
        case HeadReading::Outcome::Refused: return Write({reading.status, {}}, false);
        case HeadReading::Outcome::Complete: break;
    }
    // What follows this head is the next request, pipelined behind it: it waits its turn.
    std::memmove(input_.data(), input_.data() + reading.consumed, filled_ - reading.consumed);
    filled_ -= reading.consumed;
    CloseAt(Clock::time_point::max());  // the answer's own time is bounded by Redis's time-out
    responder_(head_, peer_, [self = this->shared_from_this()](HttpAnswer answer) {
        self->Write(answer, self->head_.keepAlive, self->head_.http10);
    });
}

template <class Stream>
void HttpConnection<Stream>::Write(const HttpAnswer& answer, bool keepAlive, bool http10) {
    output_ = FormatAnswer(answer, keepAlive, http10);
    // A client that does not read its answer holds the connection no longer than a slow sender.
    CloseAt(Clock::now() + limits_.requestTimeout);
    asio::async_write(stream_, asio::buffer(output_),
                      [self = this->shared_from_this(), keepAlive](const boost::system::error_code& error,
                                                                   std::size_t) {
                          if (error) return self->Close();
                          if (!keepAlive) return self->Linger();
                          // A pipelined request may already be whole in the buffer.
                          if (self->filled_ > 0) return self->Step();
                          self->ReadMore();
                      });
}

template <class Stream>
void HttpConnection<Stream>::Linger() {
    boost::system::error_code ignored;
    Socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    CloseAt(Clock::now() + kLingerTime);
    Drain();
}

template <class Stream>
void HttpConnection<Stream>::Drain() {
    Socket().async_read_some(asio::buffer(input_.data(), input_.size()), [self = this->shared_from_this()](
                                                       const boost::system::error_code& error, std::size_t) {
        if (error) return self->Close();
        self->Drain();
    });
}

template <class Stream>
void HttpConnection<Stream>::CloseAt(Clock::time_point deadline) {
    deadline_ = deadline;
    // The timer wakes at the earliest deadline set since it was armed and looks again then, so
    // moving the deadline later, as every request does three times, costs no timer operation.
    if (armedFor_ <= deadline) return;
    armedFor_ = deadline;
    timer_.expires_at(deadline);
    timer_.async_wait([self = this->shared_from_this()](const boost::system::error_code& error) {
        if (error == asio::error::operation_aborted) return;  // armed again for sooner, or closed
        self->armedFor_ = Clock::time_point::max();
        if (Clock::now() >= self->deadline_) return self->Close();
        self->CloseAt(self->deadline_);
    });
}

template <class Stream>
void HttpConnection<Stream>::Close() {
    boost::system::error_code ignored;
    timer_.cancel();
    Socket().close(ignored);
}

template class HttpConnection<asio::ip::tcp::socket>;
template class HttpConnection<asio::ssl::stream<asio::ip::tcp::socket>>;
