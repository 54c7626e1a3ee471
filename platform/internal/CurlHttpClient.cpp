#include "CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "CurlLibrary.h"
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

// The host part of an absolute URL, read without libcurl, which may not be loaded yet; empty when
// there is none. Only the placeholder check uses it: libcurl reads the address it is given itself.
std::string HostOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    std::string authority = url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - (scheme + 3));
    if (const std::size_t user = authority.rfind('@'); user != std::string::npos) authority.erase(0, user + 1);
    if (authority.starts_with('[')) return authority.substr(1, authority.find(']') - 1);
    return authority.substr(0, authority.find(':'));
}

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient(HttpLimits limits, NetworkStart start, const char* library)
        : limits_(std::move(limits)), libraryName_(library), mayOpen_(start == NetworkStart::AtOnce) {}

    ~CurlHttpClient() override {
        for (auto& transfer : transfers_) {
            curl_->multiRemoveHandle(multi_, transfer->easy);
            curl_->easyCleanup(transfer->easy);
            transfer->request->Finish(0, "request cancelled", "");
        }
        for (auto& [request, host] : refused_) request->Finish(0, "request cancelled", "");
        for (auto& [request, url] : waiting_) request->Finish(0, "request cancelled", "");
        if (multi_) curl_->multiCleanup(multi_);
        // The loader, if still at work, is waited for as `loading_` goes.
    }

    std::shared_ptr<HttpRequest> Get(const std::string& url) override {
        auto request = std::make_shared<HttpRequest>();
        if (const std::string host = HostOf(url); IsPlaceholderHost(host)) {
            // Finished at the next poll, no sooner than the failed name lookup it stands for,
            // so a run that replays keeps its frames.
            refused_.emplace_back(request, host);
            return request;
        }
        if (state_ == State::Loading) {
            waiting_.emplace_back(request, url);
            StartLoading();
        } else {
            Start(request, url);
        }
        return request;
    }

    void FirstFramePresented() override {
        mayOpen_ = true;
        StartLoading();
    }

    void Poll() override {
        for (auto& [request, host] : refused_)
            request->Finish(0, host + " is a placeholder address that never answers", "");
        refused_.clear();
        if (state_ == State::Loading) TakeLoadedLibrary();
        if (transfers_.empty()) return;
        int running = 0;
        curl_->multiPerform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_->multiInfoRead(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
        }
    }

private:
    enum class State { Loading, Ready, Unavailable };
    struct Loaded {
        std::optional<CurlLibrary> curl;
        std::string problem;
    };

    // The library is opened once it may be and a request needs it: a run whose requests all go to the
    // placeholder address never opens it.
    void StartLoading() {
        if (!mayOpen_ || waiting_.empty() || loading_.valid() || state_ != State::Loading) return;
        auto load = [name = libraryName_] {
            Loaded loaded;
            loaded.curl = LoadCurlLibrary(name, loaded.problem);
            return loaded;
        };
        try {
            loading_ = std::async(std::launch::async, load);
        } catch (const std::system_error&) {
            // No thread to spare: the library is opened here, in this frame, instead.
            std::promise<Loaded> here;
            here.set_value(load());
            loading_ = here.get_future();
        }
    }

    // Once the loader is done: the multi handle, then every request that waited for it.
    void TakeLoadedLibrary() {
        if (!loading_.valid() || loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        Loaded loaded = loading_.get();
        curl_ = loaded.curl;
        if (curl_) multi_ = curl_->multiInit();
        if (multi_) {
            state_ = State::Ready;
        } else {
            state_ = State::Unavailable;
            Log::Info(std::string("http: the network library ") + libraryName_ + " cannot be used (" +
                      (loaded.problem.empty() ? "it could not start a transfer" : loaded.problem) +
                      "); every request fails");
        }
        for (auto& [request, url] : std::exchange(waiting_, {})) Start(request, url);
    }

    void Start(const std::shared_ptr<HttpRequest>& request, const std::string& url) {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        transfer->maxBodyBytes = limits_.maxBodyBytes;
        transfer->easy = state_ == State::Ready ? curl_->easyInit() : nullptr;
        if (!transfer->easy) {
            request->Finish(0, "HTTP client unavailable", "");
            return;
        }
        Configure(*transfer, url);
        const CURLMcode added = curl_->multiAddHandle(multi_, transfer->easy);
        if (added != CURLM_OK) {
            curl_->easyCleanup(transfer->easy);
            request->Finish(0, curl_->multiStrerror(added), "");
            return;
        }
        transfers_.push_back(std::move(transfer));
    }

    void Configure(Transfer& transfer, const std::string& url) {
        CURL* easy = transfer.easy;
        curl_->easySetopt(easy, CURLOPT_URL, url.c_str());
        curl_->easySetopt(easy, CURLOPT_HTTPGET, 1L);
        curl_->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Signals are the process's business; curl must not use them for its time-outs.
        curl_->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
        curl_->easySetopt(easy, CURLOPT_TIMEOUT, limits_.totalTimeoutSeconds);
        curl_->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!limits_.caBundle.empty()) curl_->easySetopt(easy, CURLOPT_CAINFO, limits_.caBundle.c_str());
        curl_->easySetopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_->easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
    }

    void Complete(CURL* easy, CURLcode result) {
        auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                  [easy](const auto& transfer) { return transfer->easy == easy; });
        if (found == transfers_.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(*found);
        transfers_.erase(found);

        long status = 0;
        curl_->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_->multiRemoveHandle(multi_, easy);
        curl_->easyCleanup(easy);

        std::string error;
        if (transfer->bodyTooLarge)
            error = "response body larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
        else if (result != CURLE_OK)
            // curl's general text for the failure, not its detailed one: that names elapsed
            // milliseconds, which the log line would carry into a trace that must replay exactly.
            error = curl_->easyStrerror(result);
        else if (status < 200 || status > 299)
            // Redirects are not followed, and their body is not the answer asked for.
            error = "HTTP " + std::to_string(status);
        std::string body = error.empty() ? std::move(transfer->body) : std::string();
        transfer->request->Finish(status, std::move(error), std::move(body));
    }

    HttpLimits limits_;
    const char* libraryName_;
    bool mayOpen_;  // false until the first frame is on screen, for a client that waits for it
    State state_ = State::Loading;
    std::future<Loaded> loading_;  // the library being opened on a worker
    std::optional<CurlLibrary> curl_;
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> refused_;  // with the host refused
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> waiting_;  // for the library, with the URL
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(const HttpLimits& limits, NetworkStart start, const char* library) {
    return std::make_unique<CurlHttpClient>(limits, start, library);
}
