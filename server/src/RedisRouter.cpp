#include "RedisRouter.h"

#include <hiredis/hiredis.h>

#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <charconv>

#include "KeySlot.h"

namespace {
// A slot moves at most once or twice while a cluster reshards; more means something is wrong.
constexpr int kMaxRedirections = 5;
// A failing node makes every request ask for the map; once per this is enough.
constexpr std::chrono::milliseconds kRefreshInterval{100};
// Asked this often anyway while requests flow: a replica that came back is counted for WAIT again.
constexpr std::chrono::milliseconds kRoutineRefresh{1000};
// While a slot moves, a board not yet on either shard is refused by both for a moment (TRYAGAIN):
// sent again this often, from the start, until the Redis time-out has passed since it was first sent.
constexpr std::chrono::milliseconds kTryAgainPause{20};

struct Redirection {
    bool ask = false;
    int slot = 0;
    std::string host;
    int port = 0;
};

// "MOVED 3999 127.0.0.1:7001" or "ASK 3999 127.0.0.1:7001"; false for any other reply.
bool ReadRedirection(std::string_view error, Redirection& out) {
    if (error.starts_with("ASK ")) out.ask = true;
    else if (!error.starts_with("MOVED ")) return false;
    error.remove_prefix(error.find(' ') + 1);
    const std::size_t space = error.find(' ');
    const std::size_t colon = error.rfind(':');
    if (space == std::string_view::npos || colon == std::string_view::npos || colon < space) return false;
    const std::string_view slot = error.substr(0, space);
    const std::string_view port = error.substr(colon + 1);
    if (std::from_chars(slot.data(), slot.data() + slot.size(), out.slot).ec != std::errc{} ||
        std::from_chars(port.data(), port.data() + port.size(), out.port).ec != std::errc{} || out.slot < 0 ||
        out.slot >= kClusterSlots)
        return false;
    out.host = error.substr(space + 1, colon - space - 1);
    return true;
}

std::string_view Text(const redisReply& reply) { return {reply.str, reply.len}; }
}  // namespace

struct RedisRouter::Pending {
    std::chrono::steady_clock::time_point sent = std::chrono::steady_clock::now();
    int slot = 0;
    std::vector<std::string> command;
    bool durable = false;
    Callback callback;
    int redirections = 0;
    Reply reply;  // the command's reply while its WAIT is still out
};

RedisRouter::RedisRouter(boost::asio::io_context& loop, const RedisAccess& access, RedisNodeLog& log)
    : loop_(loop), access_(access), log_(log) {
    for (const HostPort& sentinel : access.sentinels)
        sentinels_.push_back(std::make_unique<RedisConnection>(loop, sentinel.host, sentinel.port, access, log,
                                                               RedisConnection::Role::Sentinel));
    // With Sentinels, nothing is sent before they have named the primary.
    slots_.assign(kClusterSlots, sentinels_.empty() ? &NodeAt(access.host, access.port) : nullptr);
    RefreshSlots();
}

RedisRouter::Node& RedisRouter::NodeAt(const std::string& host, int port) {
    const std::string address = host + ":" + std::to_string(port);
    for (const auto& node : nodes_)
        if (node->connection->address() == address) return *node;
    nodes_.push_back(std::make_unique<Node>(new RedisConnection(loop_, host, port, access_, log_)));
    return *nodes_.back();
}

std::string RedisRouter::Refusals() const {
    std::string refusals;
    for (const auto& node : nodes_) {
        const std::string& refusal = node->connection->refusal();
        if (!refusal.empty()) refusals += (refusals.empty() ? "" : "; ") + refusal;
    }
    return refusals;
}

void RedisRouter::Send(std::string_view key, std::vector<std::string> command, bool durable, Callback callback) {
    auto pending = std::make_shared<Pending>();
    pending->slot = KeySlot(key);
    pending->command = std::move(command);
    pending->durable = durable && access_.waitReplicas > 0;
    pending->callback = std::move(callback);
    if (std::chrono::steady_clock::now() - lastRefresh_ > kRoutineRefresh) RefreshSlots();
    Node* node = slots_[static_cast<std::size_t>(pending->slot)];
    if (!node) return pending->callback(nullptr);
    SendTo(*node, std::move(pending), false);
}

void RedisRouter::SendTo(Node& node, std::shared_ptr<Pending> pending, bool asking) {
    RedisConnection& connection = *node.connection;
    // ASKING lets the node that is importing a slot answer this one command for it.
    if (asking) connection.Send({"ASKING"}, [](Reply) {});
    const int replicas = node.replicas < 0 ? access_.waitReplicas : std::min(access_.waitReplicas, node.replicas);
    if (!pending->durable || replicas == 0) {
        connection.Send(pending->command,
                        [this, &node, pending](Reply reply) { Finish(node, pending, std::move(reply)); });
        return;
    }
    connection.Send(pending->command, [pending](Reply reply) { pending->reply = std::move(reply); });
    // WAIT holds the connection, and every request behind it, until the replicas answer: it
    // gives up at half the time-out, so that the connection itself is not declared dead.
    const auto waitMs = std::max<std::chrono::milliseconds::rep>(1, access_.timeout.count() / 2);
    connection.Send({"WAIT", std::to_string(replicas), std::to_string(waitMs)},
                    [this, &node, pending, replicas](Reply acknowledged) {
                        Reply reply = std::move(pending->reply);
                        // A command refused (redirected, or a script the node does not know yet)
                        // stored nothing: what WAIT says does not matter then.
                        const bool refused = reply && !ErrorText(*reply).empty();
                        const bool kept = acknowledged && acknowledged->type == REDIS_REPLY_INTEGER &&
                                          acknowledged->integer >= replicas;
                        Finish(node, pending, refused || kept ? std::move(reply) : nullptr);
                    });
}

void RedisRouter::Finish(Node& node, const std::shared_ptr<Pending>& pending, Reply reply) {
    if (!reply) {
        RefreshSlots();
        return pending->callback(nullptr);
    }
    const std::string_view error = ErrorText(*reply);
    Redirection redirection;
    if (ReadRedirection(error, redirection)) {
        if (++pending->redirections > kMaxRedirections) return pending->callback(nullptr);
        const std::string& from = node.connection->address();
        Node& target = NodeAt(redirection.host.empty() ? from.substr(0, from.rfind(':')) : redirection.host,
                              redirection.port);
        if (!redirection.ask) {
            slots_[static_cast<std::size_t>(redirection.slot)] = &target;
            RefreshSlots();
        }
        return SendTo(target, pending, redirection.ask);
    }
    if (error.starts_with("TRYAGAIN") &&
        std::chrono::steady_clock::now() + kTryAgainPause - pending->sent < access_.timeout) {
        auto pause = std::make_shared<boost::asio::steady_timer>(loop_, kTryAgainPause);
        pause->async_wait([this, pause, pending](const boost::system::error_code&) {
            pending->redirections = 0;
            Node* node = slots_[static_cast<std::size_t>(pending->slot)];
            if (!node) return pending->callback(nullptr);
            SendTo(*node, pending, false);
        });
        return;
    }
    if (error.starts_with("CLUSTERDOWN") || error.starts_with("READONLY")) RefreshSlots();
    pending->callback(std::move(reply));
}

void RedisRouter::RefreshSlots() {
    const auto now = std::chrono::steady_clock::now();
    if (refreshing_ || now - lastRefresh_ < kRefreshInterval) return;
    refreshing_ = true;
    lastRefresh_ = now;
    if (!sentinels_.empty()) return AskSentinel();
    // Ask the nodes in turn, so that a dead one is not asked forever.
    RedisConnection& asked = *nodes_[nextAsked_++ % nodes_.size()]->connection;
    asked.Send({"CLUSTER", "SLOTS"}, [this, &asked](Reply reply) {
        refreshing_ = false;
        // An error here is a Redis without cluster support: its one node keeps every slot.
        if (reply && reply->type == REDIS_REPLY_ARRAY) ReadSlots(*reply, asked);
        CountReplicas();
    });
}

void RedisRouter::AskSentinel() {
    // In turn, as the nodes of a cluster: a Sentinel that is down is not asked again and again.
    RedisConnection& asked = *sentinels_[nextAsked_++ % sentinels_.size()];
    asked.Send({"SENTINEL", "get-master-addr-by-name", access_.sentinelPrimary}, [this](Reply reply) {
        refreshing_ = false;
        if (reply && reply->type == REDIS_REPLY_ARRAY && reply->elements == 2 &&
            reply->element[0]->type == REDIS_REPLY_STRING && reply->element[1]->type == REDIS_REPLY_STRING) {
            int port = 0;
            const std::string_view text = Text(*reply->element[1]);
            if (std::from_chars(text.data(), text.data() + text.size(), port).ec == std::errc{} && port > 0) {
                Node& primary = NodeAt(std::string(Text(*reply->element[0])), port);
                slots_.assign(kClusterSlots, &primary);
            }
        }
        CountReplicas();
    });
}

void RedisRouter::ReadSlots(const redisReply& reply, const RedisConnection& asked) {
    const std::string askedHost = asked.address().substr(0, asked.address().rfind(':'));
    for (std::size_t i = 0; i < reply.elements; ++i) {
        const redisReply& range = *reply.element[i];
        if (range.type != REDIS_REPLY_ARRAY || range.elements < 3) continue;
        const redisReply& primary = *range.element[2];
        if (range.element[0]->type != REDIS_REPLY_INTEGER || range.element[1]->type != REDIS_REPLY_INTEGER ||
            primary.type != REDIS_REPLY_ARRAY || primary.elements < 2 || primary.element[0]->type != REDIS_REPLY_STRING ||
            primary.element[1]->type != REDIS_REPLY_INTEGER)
            continue;
        const long long first = range.element[0]->integer;
        const long long last = range.element[1]->integer;
        if (first < 0 || last >= kClusterSlots || first > last) continue;
        const std::string host(Text(*primary.element[0]));
        Node& node = NodeAt(host.empty() ? askedHost : host, static_cast<int>(primary.element[1]->integer));
        for (long long slot = first; slot <= last; ++slot) slots_[static_cast<std::size_t>(slot)] = &node;
    }
}

void RedisRouter::CountReplicas() {
    if (access_.waitReplicas == 0) return;
    // Each primary's own word on the replicas linked to it now (ROLE), not the cluster's gossip,
    // which leaves out a replica until its first write has reached it.
    std::vector<Node*> primaries;
    for (Node* node : slots_)
        if (node && std::find(primaries.begin(), primaries.end(), node) == primaries.end()) primaries.push_back(node);
    for (Node* node : primaries) {
        node->connection->Send({"ROLE"}, [node](Reply reply) {
            if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements < 3 ||
                Text(*reply->element[0]) != "master" || reply->element[2]->type != REDIS_REPLY_ARRAY)
                return;
            node->replicas = static_cast<int>(reply->element[2]->elements);
        });
    }
}
