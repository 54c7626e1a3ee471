#pragma once
// The engine's half of HTTP: the client behind Http::Get, its limits, and the poll each frame.

#include <cstddef>
#include <memory>
#include <string>

#include "Http.h"

struct HttpLimits {
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 20;
    std::size_t maxBodyBytes = 64 * 1024;
    std::string caBundle;  // empty: the system's certificate store
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url) = 0;
    // Moves transfers on and finishes completed requests; called once per frame.
    virtual void Poll() = 0;
    // The first frame is on screen: a client that put off opening the network may open it now.
    virtual void FirstFramePresented() {}
};

namespace Http {
void SetClient(std::unique_ptr<HttpClient> client);
void Poll();
void FirstFramePresented();
}  // namespace Http
