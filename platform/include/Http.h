#pragma once
// The HTTP client: one GET at a time per request object, completion polled once per frame on the
// main thread. A request is finished when done(); then error() is empty on success (an HTTP status
// of 200 to 299) and body() holds the response.

#include <memory>
#include <string>

class HttpRequest {
public:
    bool done() const { return done_; }
    const std::string& error() const { return error_; }
    const std::string& body() const { return body_; }
    long status() const { return status_; }

    // Client side: finishes the request.
    void Finish(long status, std::string error, std::string body);

private:
    bool done_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
};

namespace Http {
std::shared_ptr<HttpRequest> Get(const std::string& url);
}  // namespace Http
