#include "RedisRouter.h"

#include <hiredis/hiredis.h>

#include <charconv>

#include "KeySlot.h"

namespace {
// A slot moves at most once or twice while a cluster reshards; more means something is wrong.
constexpr int kMaxRedirections = 5;
// A failing node makes every request ask for the map; once per this is enough.
constexpr std::chrono::milliseconds kRefreshInterval{100};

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
    int slot = 0;
    std::vector<std::string> command;
    bool durable = false;
    Callback callback;
    int redirections = 0;
    Reply reply;  // the command's reply while its WAIT is still out
};

RedisRouter::RedisRouter(boost::asio::io_context& loop, const RedisAccess& access)
    : loop_(loop), access_(access) {
    slots_.assign(kClusterSlots, &Node(access.host, access.port));
    RefreshSlots();
}

RedisConnection& RedisRouter::Node(const std::string& host, int port) {
    const std::string address = host + ":" + std::to_string(port);
    for (const auto& node : nodes_)
        if (node->address() == address) return *node;
    nodes_.push_back(std::make_unique<RedisConnection>(loop_, host, port, access_));
    return *nodes_.back();
}

std::string RedisRouter::Refusals() const {
    std::string refusals;
    for (const auto& node : nodes_)
        if (!node->refusal().empty()) refusals += (refusals.empty() ? "" : "; ") + node->refusal();
    return refusals;
}

void RedisRouter::Send(std::string_view key, std::vector<std::string> command, bool durable, Callback callback) {
    auto pending = std::make_shared<Pending>();
    pending->slot = KeySlot(key);
    pending->command = std::move(command);
    pending->durable = durable && access_.waitReplicas > 0;
    pending->callback = std::move(callback);
    RedisConnection& node = *slots_[static_cast<std::size_t>(pending->slot)];
    SendTo(node, std::move(pending), false);
}

void RedisRouter::SendTo(RedisConnection& node, std::shared_ptr<Pending> pending, bool asking) {
    // ASKING lets the node that is importing a slot answer this one command for it.
    if (asking) node.Send({"ASKING"}, [](Reply) {});
    if (!pending->durable) {
        node.Send(pending->command, [this, &node, pending](Reply reply) { Finish(node, pending, std::move(reply)); });
        return;
    }
    node.Send(pending->command, [pending](Reply reply) { pending->reply = std::move(reply); });
    node.Send({"WAIT", std::to_string(access_.waitReplicas), std::to_string(access_.timeout.count())},
              [this, &node, pending](Reply acknowledged) {
                  Reply reply = std::move(pending->reply);
                  const bool redirected = reply && (ErrorText(*reply).starts_with("MOVED ") ||
                                                    ErrorText(*reply).starts_with("ASK "));
                  const bool kept = acknowledged && acknowledged->type == REDIS_REPLY_INTEGER &&
                                    acknowledged->integer >= access_.waitReplicas;
                  // A redirected command stored nothing: what WAIT says does not matter then.
                  Finish(node, pending, redirected || kept ? std::move(reply) : nullptr);
              });
}

void RedisRouter::Finish(RedisConnection& node, const std::shared_ptr<Pending>& pending, Reply reply) {
    if (!reply) {
        RefreshSlots();
        return pending->callback(nullptr);
    }
    const std::string_view error = ErrorText(*reply);
    Redirection redirection;
    if (ReadRedirection(error, redirection)) {
        if (++pending->redirections > kMaxRedirections) return pending->callback(nullptr);
        RedisConnection& target = Node(redirection.host.empty() ? node.address().substr(0, node.address().rfind(':'))
                                                                : redirection.host,
                                       redirection.port);
        if (!redirection.ask) {
            slots_[static_cast<std::size_t>(redirection.slot)] = &target;
            RefreshSlots();
        }
        return SendTo(target, pending, redirection.ask);
    }
    if (error.starts_with("CLUSTERDOWN") || error.starts_with("READONLY")) RefreshSlots();
    pending->callback(std::move(reply));
}

void RedisRouter::RefreshSlots() {
    const auto now = std::chrono::steady_clock::now();
    if (refreshing_ || now - lastRefresh_ < kRefreshInterval) return;
    refreshing_ = true;
    lastRefresh_ = now;
    // Ask the nodes in turn, so that a dead one is not asked forever.
    RedisConnection& asked = *nodes_[nextAsked_++ % nodes_.size()];
    asked.Send({"CLUSTER", "SLOTS"}, [this, &asked](Reply reply) {
        refreshing_ = false;
        // An error here is a Redis without cluster support: its one node has every slot.
        if (!reply || reply->type != REDIS_REPLY_ARRAY) return;
        const std::string askedHost = asked.address().substr(0, asked.address().rfind(':'));
        for (std::size_t i = 0; i < reply->elements; ++i) {
            const redisReply& range = *reply->element[i];
            if (range.type != REDIS_REPLY_ARRAY || range.elements < 3) continue;
            const redisReply& primary = *range.element[2];
            if (range.element[0]->type != REDIS_REPLY_INTEGER || range.element[1]->type != REDIS_REPLY_INTEGER ||
                primary.type != REDIS_REPLY_ARRAY || primary.elements < 2 ||
                primary.element[0]->type != REDIS_REPLY_STRING || primary.element[1]->type != REDIS_REPLY_INTEGER)
                continue;
            const long long first = range.element[0]->integer;
            const long long last = range.element[1]->integer;
            if (first < 0 || last >= kClusterSlots || first > last) continue;
            const std::string host(Text(*primary.element[0]));
            RedisConnection& node = Node(host.empty() ? askedHost : host, static_cast<int>(primary.element[1]->integer));
            for (long long slot = first; slot <= last; ++slot) slots_[static_cast<std::size_t>(slot)] = &node;
        }
    });
}
