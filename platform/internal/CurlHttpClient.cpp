#include "CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "Log.h"
#include "HttpEngine.h"

namespace {

struct Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
};

// Returning less than was handed over makes curl abort the transfer, which is how an answer
// bigger than we are willing to hold is cut off before it is buffered.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* userData) {
    auto& transfer = *static_cast<Transfer*>(userData);
    const std::size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
        transfer.bodyTooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Names under .invalid are reserved never to exist, so the shipped placeholder score address can
// be refused with a plain reason instead of a name lookup that can only fail.
bool IsPlaceholderHost(const std::string& host) {
    constexpr std::string_view kReserved = ".invalid";
    if (host.size() < kReserved.size()) return false;
    std::string tail = host.substr(host.size() - kReserved.size());
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == kReserved;
}

std::string HostOf(const std::string& url) {
    std::string host;
    if (CURLU* parsed = curl_url()) {
        char* part = nullptr;
        if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
            host = part;
            curl_free(part);
        }
        curl_url_cleanup(parsed);
    }
    return host;
}

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits) : limits_(std::move(limits)) {
        static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (curlReady) multi_ = curl_multi_init();
        if (!multi_) Log::Info("http: libcurl could not be initialised; every request will fail");
    }

    ~CurlHttpClient() override {
        for (auto& transfer : transfers_) {
            curl_multi_remove_handle(multi_, transfer->easy);
            curl_easy_cleanup(transfer->easy);
            transfer->request->Finish(0, "request cancelled", "");
        }
        for (auto& [request, host] : refused_) request->Finish(0, "request cancelled", "");
        if (multi_) curl_multi_cleanup(multi_);
    }

    std::shared_ptr<HttpRequest> Get(const std::string& url) override {
        auto request = std::make_shared<HttpRequest>();
        if (const std::string host = HostOf(url); IsPlaceholderHost(host)) {
            // Finished at the next poll, no sooner than the failed name lookup it stands for,
            // so a run that replays keeps its frames.
            refused_.emplace_back(request, host);
            return request;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        transfer->maxBodyBytes = limits_.maxBodyBytes;
        transfer->easy = multi_ ? curl_easy_init() : nullptr;
        if (!transfer->easy) {
            request->Finish(0, "HTTP client unavailable", "");
            return request;
        }
        Configure(*transfer, url);
        const CURLMcode added = curl_multi_add_handle(multi_, transfer->easy);
        if (added != CURLM_OK) {
            curl_easy_cleanup(transfer->easy);
            request->Finish(0, curl_multi_strerror(added), "");
            return request;
        }
        transfers_.push_back(std::move(transfer));
        return request;
    }

    void Poll() override {
        for (auto& [request, host] : refused_)
            request->Finish(0, host + " is a placeholder address that never answers", "");
        refused_.clear();
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
        }
    }

private:
    void Configure(Transfer& transfer, const std::string& url) {
        CURL* easy = transfer.easy;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Signals are the process's business; curl must not use them for its time-outs.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits_.totalTimeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!limits_.caBundle.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, limits_.caBundle.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    }

    void Complete(CURL* easy, CURLcode result) {
        auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                  [easy](const auto& transfer) { return transfer->easy == easy; });
        if (found == transfers_.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(*found);
        transfers_.erase(found);

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);

        std::string error;
        if (transfer->bodyTooLarge)
            error = "response body larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
        else if (result != CURLE_OK)
            // curl's general text for the failure, not its detailed one: that names elapsed
            // milliseconds, which the log line would carry into a trace that must replay exactly.
            error = curl_easy_strerror(result);
        else if (status < 200 || status > 299)
            // Redirects are not followed, and their body is not the answer asked for.
            error = "HTTP " + std::to_string(status);
        std::string body = error.empty() ? std::move(transfer->body) : std::string();
        transfer->request->Finish(status, std::move(error), std::move(body));
    }

    HttpLimits limits_;
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> refused_;  // with the host refused
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(const HttpLimits& limits) {
    return std::make_unique<CurlHttpClient>(limits);
}
