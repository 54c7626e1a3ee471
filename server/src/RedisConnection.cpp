/*
 * Queues commands for one asynchronous socket and hands each parsed reply to the oldest waiting
 * callback. Send appends to outbox_ and waiting_, Flush moves outbox_ into writing_ and writes it,
 * and Read feeds the bytes received to hiredis's reader. The two queues must keep the same order,
 * because a reply does not name its command. Errors end in Fail, which raises generation_ so that
 * handlers of the old socket return at once. The handlers share this state without a lock, so they
 * must run one at a time.
 */
#include "RedisConnection.h"

#include <hiredis/hiredis.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {
// The size of one read, not a limit on a reply: the reader joins a longer one from several reads.
constexpr std::size_t kReadChunk = 16 * 1024;
}  // namespace

// {"GET", "k"} becomes "*2\r\n$3\r\nGET\r\n$1\r\nk\r\n". The sizes count bytes, so an argument may
// itself contain line breaks.
void AppendCommand(std::string& out, const std::vector<std::string>& command) {
    out += '*';
    out += std::to_string(command.size());
    out += "\r\n";
    for (const std::string& argument : command) {
        out += '$';
        out += std::to_string(argument.size());
        out += "\r\n";
        out += argument;
        out += "\r\n";
    }
}

RedisConnection::RedisConnection(asio::io_context& loop, std::string host, int port, const RedisAccess& access,
                                 RedisNodeLog& log, Role role)
    : loop_(loop),
      host_(std::move(host)),
      port_(port),
      address_(host_ + ":" + std::to_string(port_)),
      access_(access),
      log_(log),
      role_(role),
      socket_(loop),
      timer_(loop),
      input_(kReadChunk),
      reader_(redisReaderCreate()) {}

RedisConnection::~RedisConnection() { redisReaderFree(reader_); }

void RedisConnection::Send(const std::vector<std::string>& command, Callback callback) {
    // Connect queues the greeting, so it has to run before this command is appended.
    if (state_ == State::Closed) Connect();
    AppendCommand(outbox_, command);
    // The time-out counts from here, so resolving and connecting use it up too.
    waiting_.push_back({std::move(callback), Clock::now() + access_.timeout});
    ArmTimer();
    // Written once the loop has run the handlers that are ready now, so that the commands of every
    // request they start share one write: a send on loopback costs far more than the bytes it adds.
    if (flushQueued_) return;
    flushQueued_ = true;
    asio::post(loop_, [this, generation = generation_] {
        // Fail has already reset flushQueued_; a stale handler must not clear the flag of a newer
        // connection.
        if (generation != generation_) return;
        flushQueued_ = false;
        Flush();
    });
}

void RedisConnection::Connect() {
    state_ = State::Connecting;
    const unsigned generation = ++generation_;
    SendGreeting();
    // The handler's copy keeps the resolver alive, as destroying it would cancel the lookup.
    auto resolver = std::make_shared<asio::ip::tcp::resolver>(loop_);
    resolver->async_resolve(
        host_, std::to_string(port_),
        [this, generation, resolver](const boost::system::error_code& error,
                                     const asio::ip::tcp::resolver::results_type& endpoints) {
            if (generation != generation_) return;
            if (error) return Fail(error.message());
            asio::async_connect(socket_, endpoints,
                                [this, generation](const boost::system::error_code& connectError,
                                                   const asio::ip::tcp::endpoint&) {
                                    if (generation != generation_) return;
                                    if (connectError) return Fail(connectError.message());
                                    socket_.set_option(asio::ip::tcp::no_delay(true));
                                    // Flush does nothing before the state is Open; the call below
                                    // sends the greeting and whatever was queued while connecting.
                                    state_ = State::Open;
                                    Read();
                                    Flush();
                                });
        });
}

// Said first on every new connection, before whatever commands queue up behind them.
void RedisConnection::SendGreeting() {
    const std::string& password = role_ == Role::Boards ? access_.password : access_.sentinelPassword;
    if (!password.empty()) {
        AppendCommand(outbox_, {"AUTH", password});
        waiting_.push_back({[this](Reply reply) {
                                // A null reply comes from Fail itself, so only a real error reply
                                // may call it here.
                                if (reply && !ErrorText(*reply).empty()) Fail("it refused the password");
                            },
                            Clock::now() + access_.timeout});
    }
    if (role_ == Role::Sentinel) return;
    AppendCommand(outbox_, {"CONFIG", "GET", "maxmemory-policy"});
    waiting_.push_back({[this](Reply reply) {
                            // An evicting node would drop a board under memory pressure and go on
                            // answering from what is left; a managed Redis may hide CONFIG, which
                            // leaves the check to its operator.
                            if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) return;
                            // The reply is a name and its value, so element 1 holds the policy.
                            const std::string policy(reply->element[1]->str, reply->element[1]->len);
                            if (policy != "noeviction") {
                                // Set before Fail, whose callbacks may already ask for refusal();
                                // it stays set across reconnects.
                                refusal_ = "Redis at " + address_ + " may evict the boards (maxmemory-policy " +
                                           policy + "); set maxmemory-policy noeviction";
                                Fail("it may evict the boards");
                            }
                        },
                        Clock::now() + access_.timeout});
}

void RedisConnection::Flush() {
    // One write at a time: writing_ is the buffer being sent and must not change meanwhile.
    // Commands arriving during a write gather in outbox_ and leave together when the handler calls
    // Flush again.
    if (state_ != State::Open || !writing_.empty() || outbox_.empty()) return;
    writing_.swap(outbox_);
    const unsigned generation = generation_;
    asio::async_write(socket_, asio::buffer(writing_),
                      [this, generation](const boost::system::error_code& error, std::size_t) {
                          if (generation != generation_) return;
                          if (error) return Fail(error.message());
                          writing_.clear();
                          Flush();
                      });
}

void RedisConnection::Read() {
    const unsigned generation = generation_;
    socket_.async_read_some(
        asio::buffer(input_), [this, generation](const boost::system::error_code& error, std::size_t length) {
            if (generation != generation_) return;
            if (error) return Fail(error.message());
            if (redisReaderFeed(reader_, input_.data(), length) != REDIS_OK) return Fail("unreadable reply");
            // One read may complete several replies or none; a null `parsed` means the rest is
            // still to come.
            while (true) {
                void* parsed = nullptr;
                if (redisReaderGetReply(reader_, &parsed) != REDIS_OK) return Fail("unreadable reply");
                if (!parsed) break;
                Reply reply(static_cast<redisReply*>(parsed));
                if (waiting_.empty()) return Fail("a reply nobody asked for");
                // Moved out and popped before it runs, since the callback may push to waiting_ or
                // have Fail empty it.
                Callback callback = std::move(waiting_.front().callback);
                waiting_.pop_front();
                if (!reachable_) {
                    log_.Usable(address_);
                    reachable_ = true;
                }
                callback(std::move(reply));
                // The callback may have failed this connection, or sent more on it.
                if (generation != generation_) return;
            }
            ArmTimer();
            Read();
        });
}

void RedisConnection::ArmTimer() {
    // One timer serves the whole queue, whose front has the earliest deadline because commands
    // share one time-out. With 100 ms and commands sent at 0 and 30, the timer wakes at 100; if
    // the first was answered, it is armed again for 130.
    if (timerArmed_ || waiting_.empty()) return;
    timerArmed_ = true;
    timer_.expires_at(waiting_.front().deadline);
    const unsigned generation = generation_;
    timer_.async_wait([this, generation](const boost::system::error_code&) {
        if (generation != generation_) return;
        timerArmed_ = false;
        if (!waiting_.empty() && Clock::now() >= waiting_.front().deadline)
            return Fail("no answer within " + std::to_string(access_.timeout.count()) + " ms");
        ArmTimer();
    });
}

void RedisConnection::Fail(const std::string& reason) {
    ++generation_;
    state_ = State::Closed;
    boost::system::error_code ignored;
    socket_.close(ignored);
    timer_.cancel();
    timerArmed_ = false;
    flushQueued_ = false;
    // Unsent commands are dropped, not repeated on the next connection. For one already written,
    // the null reply does not tell whether the node carried it out.
    outbox_.clear();
    writing_.clear();
    // The old reader may hold half a reply, which would corrupt the first one of the next
    // connection.
    redisReaderFree(reader_);
    reader_ = redisReaderCreate();
    // Only a change is reported: further failed attempts stay quiet until a reply has arrived.
    if (reachable_) {
        log_.Unusable(address_, reason);
        reachable_ = false;
    }
    // Callbacks may send again (on this connection too): take them all out first.
    std::deque<Waiting> failed;
    failed.swap(waiting_);
    for (Waiting& w : failed) w.callback(nullptr);
}
