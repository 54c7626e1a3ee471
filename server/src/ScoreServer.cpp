/*
 * Runs the score service on one or more event loops, each with a thread and a Redis router of its
 * own. Bind opens the socket; CheckRedis and RemovePlayer then turn the first loop by hand on the
 * caller's thread, so they must be done before Serve runs it. While serving, one more thread
 * accepts connections and deals them out to the loops in turn. Each request reaches Answer on its
 * connection's loop and is finished from the callback of the Redis exchange. The count of open
 * connections is shared by all these threads, so it is atomic.
 */
#include "ScoreServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "ClientAddress.h"
#include "RedisRouter.h"
#include "ScoreBoards.h"
#include "ScoreQuery.h"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {
// Once this many connections have gone since the busiest moment, their freed buffers are handed
// back to the system: a wave of slow clients must not leave the process at its peak size.
constexpr int kConnectionsBeforeTrim = 256;
constexpr std::chrono::seconds kTrimCheck{2};

std::string StandingJson(const Standing& standing) {
    return "{\"r\":" + std::to_string(standing.rank) + ",\"t\":" + std::to_string(TopPercent(standing)) + "}";
}

// The window number is part of the key, so counting starts afresh when it changes: with
// 3600-second windows, seconds 7200 to 10799 all give ":2". A first score sent without an id
// counts as a new id, not as a submission as well.
RateCounter CounterFor(const ScoreQuery& query, const std::string& address, const RateLimits& limits,
                       std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::string window = ":" + std::to_string(seconds / limits.windowSeconds);
    // Asking for the standing alone stores nothing, so it is not counted.
    if (query.playerId.empty()) return {"new:" + address + window, limits.newIds, limits.windowSeconds};
    if (query.score) return {"score:" + address + window, limits.submissions, limits.windowSeconds};
    return {};
}

// Values go in unescaped, so each must be valid JSON already. A board on which the player has no
// rank (rank 0) is left out, which may leave just "{}".
std::string AnswerJson(const std::string& issuedId, bool allTime, const BoardsAnswer& boards) {
    std::string json = "{";
    auto member = [&json](const char* name, const std::string& value) {
        // More than the opening brace means a member is there already, so a comma is due.
        if (json.size() > 1) json += ',';
        json += '"' + std::string(name) + "\":" + value;
    };
    if (!issuedId.empty()) member("p", '"' + issuedId + '"');
    if (boards.monthly.rank > 0) member("m", StandingJson(boards.monthly));
    if (allTime && boards.allTime.rank > 0) member("a", StandingJson(boards.allTime));
    json += '}';
    return json;
}
}  // namespace

struct ScoreServer::Loop {
    Loop(const RedisAccess& access, RedisNodeLog& log, Responder respond)
        : redis(context, access, log), responder(std::move(respond)) {}

    // Declared first, so it is built before the work guard and the router that use it and
    // destroyed after them. The hint 1 says that a single thread runs it.
    asio::io_context context{1};
    // Without this, run() would return as soon as a loop had nothing to do, and the run_one()
    // calls below could return without waiting.
    asio::executor_work_guard<asio::io_context::executor_type> busy = asio::make_work_guard(context);
    RedisRouter redis;
    Responder responder;
};

ScoreServer::ScoreServer(ServerSettings settings) : settings_(std::move(settings)), ids_(settings_.secrets) {
    for (int i = 0; i < settings_.threads; ++i) {
        loops_.push_back(std::make_unique<Loop>(settings_.redis, redisLog_, Responder{}));
        Loop& loop = *loops_.back();
        // The responder needs its own loop, so it is set only once that exists. The reference
        // stays good while loops_ grows, because the vector moves the pointers and not the loops.
        loop.responder = [this, &loop](const RequestHead& head, const std::string& peer,
                                       std::function<void(HttpAnswer)> done) { Answer(loop, head, peer, std::move(done)); };
    }
    acceptor_ = std::make_unique<tcp::acceptor>(accepting_);
    trimTimer_ = std::make_unique<asio::steady_timer>(accepting_);
}

// Defined here because destroying loops_ needs the complete Loop, which the header only declares.
ScoreServer::~ScoreServer() = default;

bool ScoreServer::Bind(std::string& error) {
    if (!settings_.certFile.empty()) {
        tls_.emplace(asio::ssl::context::tls_server);
        boost::system::error_code failure;
        tls_->use_certificate_chain_file(settings_.certFile, failure);
        if (!failure) tls_->use_private_key_file(settings_.keyFile, asio::ssl::context::pem, failure);
        if (failure) {
            error = "cannot load the TLS certificate or key";
            return false;
        }
    }
    // Each step runs only if those before it succeeded, so `failure` still holds the first error
    // when the message is made. make_address takes numeric addresses only, not host names.
    boost::system::error_code failure;
    const asio::ip::address address = asio::ip::make_address(settings_.host, failure);
    if (!failure) {
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(settings_.port));
        acceptor_->open(endpoint.protocol(), failure);
        // Lets a restarted server bind at once while old connections on the port are still in
        // TIME_WAIT.
        if (!failure) acceptor_->set_option(tcp::acceptor::reuse_address(true), failure);
        if (!failure) acceptor_->bind(endpoint, failure);
        if (!failure) acceptor_->listen(asio::socket_base::max_listen_connections, failure);
    }
    if (failure) {
        error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) + ": " + failure.message();
        return false;
    }
    // With port 0 the system picks the port, so the real one has to be read back from the socket.
    port_ = acceptor_->local_endpoint().port();
    return true;
}

std::string ScoreServer::CheckRedis() {
    Loop& loop = *loops_.front();
    // Where the boards are must be known first: the slot map, or the primary the Sentinels name.
    while (!loop.redis.Settled()) loop.context.run_one();
    int outstanding = 2;
    // Redis Cluster hashes only the part in braces, so that part alone decides which shard holds
    // the board.
    const std::string monthly = "zelto:{month:" + MonthOf(settings_.clock()).key + "}";
    for (const std::string& board : {std::string("zelto:{alltime}"), monthly})
        loop.redis.Send(board, {"EXISTS", board}, false, [&outstanding](Reply) { --outstanding; });
    while (outstanding > 0) loop.context.run_one();
    return loop.redis.Refusals();
}

std::optional<int> ScoreServer::RemovePlayer(const std::string& playerId) {
    Loop& loop = *loops_.front();
    // The outer optional tells whether the answer has come, the inner one what it was; nullopt
    // inside is an answer too and ends the wait.
    std::optional<std::optional<int>> result;
    RemoveFromBoards(loop.redis, playerId, settings_.clock(), [&result](std::optional<int> removed) { result = removed; });
    while (!result) loop.context.run_one();
    return *result;
}

// Looks at the count every kTrimCheck and arms itself again. With a peak of 1000 and 700 still
// open, 300 have gone, so memory is trimmed and 700 becomes the new peak.
void ScoreServer::TrimMemoryLater() {
    trimTimer_->expires_after(kTrimCheck);
    trimTimer_->async_wait([this](const boost::system::error_code& error) {
        if (error) return;
        // Read once, since the loops' threads may change the count between the comparison and the
        // new peak.
        const int open = open_;
        peakSinceTrim_ = std::max(peakSinceTrim_, open);
        if (peakSinceTrim_ - open >= kConnectionsBeforeTrim) {
            malloc_trim(0);
            peakSinceTrim_ = open;
        }
        TrimMemoryLater();
    });
}

// Blocks until Stop, with the calling thread running the first loop. Accept and the timer must be
// started before the accepting thread: accepting_ has no work guard, so its run() would return at
// once with nothing pending.
void ScoreServer::Serve() {
    Accept();
    TrimMemoryLater();
    // Accepting on a thread of its own puts what Asio keeps of every socket it has seen (a small
    // state it reuses, never frees) in that thread's heap, apart from the connections' buffers,
    // which the loops allocate: once a wave of connections is gone, their pages are whole and free
    // and can be handed back, where the kept states strewn among them would hold every page.
    std::thread accepting([this] { accepting_.run(); });
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < loops_.size(); ++i) others.emplace_back([this, i] { loops_[i]->context.run(); });
    loops_.front()->context.run();
    for (std::thread& t : others) t.join();
    accepting.join();
}

// Each run() returns soon after this and handlers still queued are not run. Nothing restarts the
// contexts, so a stopped server stays stopped.
void ScoreServer::Stop() {
    accepting_.stop();
    for (auto& loop : loops_) loop->context.stop();
}

// Keeps one accept pending and renews it from its own handler, so after the first call nextLoop_
// is touched on the accepting thread only and needs no lock. The socket belongs to the chosen loop
// from the start; three loops are used in the order 0, 1, 2, 0.
void ScoreServer::Accept() {
    Loop& next = *loops_[nextLoop_++ % loops_.size()];
    acceptor_->async_accept(next.context, [this, &next](const boost::system::error_code& error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (error) {
            // Out of file descriptors, most likely: try again shortly rather than spin.
            std::fprintf(stderr, "zelto-score-server: cannot accept a connection: %s\n", error.message().c_str());
            // The handler holds the timer's own pointer, which keeps it alive until it fires.
            auto pause = std::make_shared<asio::steady_timer>(acceptor_->get_executor(), std::chrono::milliseconds(50));
            pause->async_wait([this, pause](const boost::system::error_code&) { Accept(); });
            return;
        }
        // Past the limit a connection is closed at once: it costs nothing but the accept.
        if (++open_ > settings_.front.maxConnections) {
            --open_;
        } else {
            // The connection is built on its loop's thread, so that its buffers come from there
            // and not from the accepting thread.
            asio::post(next.context, [this, &next, socket = std::move(socket)]() mutable {
                if (tls_) {
                    std::make_shared<TlsConnection>(asio::ssl::stream<tcp::socket>(std::move(socket), *tls_),
                                                    settings_.front, next.responder, open_)
                        ->Start();
                } else {
                    std::make_shared<PlainConnection>(std::move(socket), settings_.front, next.responder, open_)
                        ->Start();
                }
            });
        }
        Accept();
    });
}

// Wrong path, malformed query and bad id are answered at once, without asking Redis. Otherwise
// `done` moves into the callback, which keeps copies of what it needs, since `head` may be gone by
// then. Each path calls `done` once.
void ScoreServer::Answer(Loop& loop, const RequestHead& head, const std::string& peer,
                         std::function<void(HttpAnswer)> done) {
    const std::string_view target = head.target;
    const std::size_t question = target.find('?');
    if (head.method != "GET" || target.substr(0, question) != kPath) return done({404, {}});
    const std::optional<ScoreQuery> query =
        ParseScoreQuery(question == std::string_view::npos ? std::string_view{} : target.substr(question + 1));
    if (!query) return done({400, {}});

    std::string issuedId;
    if (query->playerId.empty()) {
        issuedId = ids_.Issue();
    } else if (!ids_.Verify(query->playerId)) {
        return done({403, {}});
    }

    // One reading of the clock, so that the month and the rate window agree.
    const std::chrono::system_clock::time_point now = settings_.clock();
    BoardsRequest work;
    work.playerId = issuedId.empty() ? query->playerId : issuedId;
    work.score = query->score;
    work.month = MonthOf(now);
    // Takes the query as it was sent, not `work`: only there does an empty id still show that a
    // new one was issued.
    work.counter = CounterFor(*query, ClientAddress(peer, head.forwardedFor, settings_.trustedProxies),
                              settings_.limits, now);
    ExchangeWithBoards(loop.redis, work,
                       [done = std::move(done), issuedId, allTime = query->allTime](std::optional<BoardsAnswer> boards) {
                           if (!boards) return done({503, {}});
                           if (boards->limited) return done({429, {}});
                           done({200, AnswerJson(issuedId, allTime, *boards)});
                       });
}
