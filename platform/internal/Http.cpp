#include "Http.h"

#include "EngineContext.h"
#include "Trace.h"
#include "HttpEngine.h"

void HttpRequest::Finish(long status, std::string error, std::string body) {
    if (done_) return;  // a request has one outcome; a late second report from a client is dropped
    done_ = true;
    status_ = status;
    error_ = std::move(error);
    body_ = std::move(body);
    Trace::Emit("http-done", {{"ok", error_.empty()}});
}

namespace {
struct ActiveHttpClient {
    // A client destroyed with the context finishes its requests, which traces; touching the trace
    // first makes it older than the client, so it is still there when the client goes.
    ActiveHttpClient() { Trace::enabled(); }
    std::unique_ptr<HttpClient> client;
};

std::unique_ptr<HttpClient>& ActiveClient() { return EngineContext::Current().Get<ActiveHttpClient>().client; }
}  // namespace

namespace Http {

std::shared_ptr<HttpRequest> Get(const std::string& url) {
    Trace::Emit("http", {{"url", url}});
    HttpClient* client = ActiveClient().get();
    if (!client) {
        auto request = std::make_shared<HttpRequest>();
        request->Finish(0, "no HTTP client", "");
        return request;
    }
    return client->Get(url);
}

void SetClient(std::unique_ptr<HttpClient> client) { ActiveClient() = std::move(client); }

void Poll() {
    if (HttpClient* client = ActiveClient().get()) client->Poll();
}

void FirstFramePresented() {
    if (HttpClient* client = ActiveClient().get()) client->FirstFramePresented();
}

}  // namespace Http
