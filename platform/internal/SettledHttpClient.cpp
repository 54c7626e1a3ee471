/*
 * Wraps another HTTP client so that its poll blocks until the requests handed out since the
 * previous poll are done. Get notes each unfinished request, Poll keeps polling the inner client
 * until the noted ones finish or patience runs out, and then forgets them all.
 */
#include "SettledHttpClient.h"

#include <chrono>
#include <thread>
#include <vector>

#include "Log.h"
#include "HttpEngine.h"

namespace {
class SettledHttpClient final : public HttpClient {
public:
    SettledHttpClient(std::unique_ptr<HttpClient> inner, const HttpLimits& limits)
        : inner_(std::move(inner)),
          // The inner client ends every transfer by its own time-out; this only guards against one that does not.
          patience_(std::chrono::seconds(limits.connectTimeoutSeconds + limits.totalTimeoutSeconds + 5)) {}

    std::shared_ptr<HttpRequest> Get(const std::string& url) override {
        std::shared_ptr<HttpRequest> request = inner_->Get(url);
        // A request already done on return needs no waiting for.
        if (!request->done()) pending_.push_back(request);
        return request;
    }

    void Poll() override {
        inner_->Poll();
        // The deadline is set anew for each poll and covers all pending requests together: limits
        // of 10 and 30 seconds give 45.
        auto giveUp = std::chrono::steady_clock::now() + patience_;
        while (!AllDone()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                Log::Info("http: a transfer outlived every time-out; no longer waiting for it");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            inner_->Poll();
        }
        // Also reached after giving up, so a stuck transfer holds up one poll, not each later one.
        pending_.clear();
    }

private:
    bool AllDone() const {
        for (const auto& request : pending_)
            if (!request->done()) return false;
        return true;
    }

    std::unique_ptr<HttpClient> inner_;
    std::chrono::steady_clock::duration patience_;
    std::vector<std::shared_ptr<HttpRequest>> pending_;
};
}  // namespace

std::unique_ptr<HttpClient> MakeSettledHttpClient(std::unique_ptr<HttpClient> inner, const HttpLimits& limits) {
    return std::make_unique<SettledHttpClient>(std::move(inner), limits);
}
