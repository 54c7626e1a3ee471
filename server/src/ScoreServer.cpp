#include "ScoreServer.h"

#include <httplib.h>

#include "ClientAddress.h"
#include "ScoreBoards.h"
#include "ScoreQuery.h"

namespace {
std::unique_ptr<httplib::Server> MakeHttp(const ServerSettings& settings) {
    if (settings.certFile.empty()) return std::make_unique<httplib::Server>();
    return std::make_unique<httplib::SSLServer>(settings.certFile.c_str(), settings.keyFile.c_str());
}

void Refuse(httplib::Response& response, int status) {
    response.status = status;
    response.set_content("", "text/plain");
}

std::string StandingJson(const Standing& standing) {
    return "{\"r\":" + std::to_string(standing.rank) + ",\"t\":" + std::to_string(TopPercent(standing)) + "}";
}

RateCounter CounterFor(const ScoreQuery& query, const std::string& address, const RateLimits& limits,
                       std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::string window = ":" + std::to_string(seconds / limits.windowSeconds);
    // Asking for the standing alone stores nothing, so it is not counted.
    if (query.playerId.empty()) return {"new:" + address + window, limits.newIds, limits.windowSeconds};
    if (query.score) return {"score:" + address + window, limits.submissions, limits.windowSeconds};
    return {};
}
}  // namespace

ScoreServer::ScoreServer(ServerSettings settings)
    : settings_(std::move(settings)),
      ids_(settings_.secrets),
      redis_(settings_.redisHost, settings_.redisPort, settings_.redisTimeout, kBoardScript),
      http_(MakeHttp(settings_)) {
    const int threads = settings_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // A game makes one request per launch or game over; a keep-alive connection is mostly a load
    // balancer's, which may send many.
    http_->set_keep_alive_max_count(1000);
    // Headers and body leave in separate writes; waiting to merge them costs a delayed ACK (40 ms).
    http_->set_tcp_nodelay(true);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    // The request is a GET without a body; anything sent along is refused unread.
    http_->set_payload_max_length(0);
    // The one path is matched here, before the library's routing tries its regular expressions:
    // a measurable share of a request's time under load.
    http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.method != "GET" || request.path != kPath) return httplib::Server::HandlerResponse::Unhandled;
        Answer(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
}

ScoreServer::~ScoreServer() = default;

bool ScoreServer::Bind(std::string& error) {
    if (!http_->is_valid()) {
        error = "cannot load the TLS certificate or key";
        return false;
    }
    port_ = settings_.port == 0 ? http_->bind_to_any_port(settings_.host) : settings_.port;
    if (port_ <= 0 || (settings_.port != 0 && !http_->bind_to_port(settings_.host, settings_.port))) {
        error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
        return false;
    }
    return true;
}

void ScoreServer::Serve() { http_->listen_after_bind(); }

void ScoreServer::Stop() { http_->stop(); }

void ScoreServer::Answer(const httplib::Request& request, httplib::Response& response) {
    if (request.target.size() > kMaxTargetLength) return Refuse(response, 414);
    // The body is still unread here; closing the connection keeps it from being taken for the next request.
    const std::string length = request.get_header_value("Content-Length");
    if ((!length.empty() && length != "0") || request.has_header("Transfer-Encoding")) {
        response.set_header("Connection", "close");
        return Refuse(response, 413);
    }
    const std::string_view target = request.target;
    const std::size_t question = target.find('?');
    const std::optional<ScoreQuery> query =
        ParseScoreQuery(question == std::string_view::npos ? std::string_view{} : target.substr(question + 1));
    if (!query) return Refuse(response, 400);

    std::string issuedId;
    if (query->playerId.empty()) {
        issuedId = ids_.Issue();
    } else if (!ids_.Verify(query->playerId)) {
        return Refuse(response, 403);
    }

    // One reading of the clock, so that the month and the rate window agree.
    const std::chrono::system_clock::time_point now = settings_.clock();
    BoardsRequest work;
    work.playerId = issuedId.empty() ? query->playerId : issuedId;
    work.score = query->score;
    work.month = MonthOf(now);
    const std::string address =
        ClientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"), settings_.trustedProxies);
    work.counter = CounterFor(*query, address, settings_.limits, now);

    std::optional<BoardsAnswer> boards;
    if (RedisLinks::Lease link = redis_.Borrow()) boards = ExchangeWithBoards(*link, work);
    if (!boards) return Refuse(response, 503);
    if (boards->limited) return Refuse(response, 429);

    std::string json = "{";
    auto member = [&json](const char* name, const std::string& value) {
        if (json.size() > 1) json += ',';
        json += '"' + std::string(name) + "\":" + value;
    };
    if (!issuedId.empty()) member("p", '"' + issuedId + '"');
    if (boards->monthly.rank > 0) member("m", StandingJson(boards->monthly));
    if (query->allTime && boards->allTime.rank > 0) member("a", StandingJson(boards->allTime));
    json += '}';
    response.set_content(json, "application/json");
}
