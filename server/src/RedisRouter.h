#pragma once
// Sends each command to the Redis node that holds its key. Against a cluster the slot map is
// asked of the nodes, MOVED and ASK are followed, and the map is asked again whenever a node
// moves a slot, fails or says the cluster is down, so a replica's promotion is found by itself.
// Against a single Redis (cluster support off) every slot is that one node; with Sentinels, that
// node is the primary they name, asked again on the same occasions, so a failover is followed.
//
// A durable write waits for min(--wait-replicas, the replicas linked to its primary as that
// primary said within the last second): a promoted replica that has no replica of its own yet
// still takes writes, as the only copy there is, rather than refusing every score until its old
// primary is back.

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RedisConnection.h"

struct redisReply;

class RedisRouter {
public:
    using Callback = RedisConnection::Callback;

    // `log` is the server's, shared by the routers of all its loops.
    RedisRouter(boost::asio::io_context& loop, const RedisAccess& access, RedisNodeLog& log);

    // `key` decides the node. With `durable`, the reply counts only once the configured number
    // of replicas have the write (WAIT right behind it, on the same connection); short of that
    // the callback gets nullptr.
    void Send(std::string_view key, std::vector<std::string> command, bool durable, Callback callback);

    // False while the first look at the cluster's slot map (or the Sentinels' answer) is out.
    bool Settled() const { return !refreshing_; }

    // Connections that refused a node for good (one that may evict the boards): why.
    std::string Refusals() const;

private:
    struct Pending;
    struct Node {
        explicit Node(RedisConnection* link) : connection(link) {}
        std::unique_ptr<RedisConnection> connection;
        int replicas = -1;  // linked to it, as it last said; -1: not asked yet, --wait-replicas holds
    };

    Node& NodeAt(const std::string& host, int port);
    void SendTo(Node& node, std::shared_ptr<Pending> pending, bool asking);
    void Finish(Node& node, const std::shared_ptr<Pending>& pending, Reply reply);
    void RefreshSlots();
    void AskSentinel();
    void ReadSlots(const redisReply& reply, const RedisConnection& asked);
    void CountReplicas();

    boost::asio::io_context& loop_;
    const RedisAccess& access_;
    RedisNodeLog& log_;
    std::vector<std::unique_ptr<Node>> nodes_;  // every node seen; the first is --redis
    std::vector<Node*> slots_;                  // slot → its primary, as last heard
    std::vector<std::unique_ptr<RedisConnection>> sentinels_;
    bool refreshing_ = false;
    std::chrono::steady_clock::time_point lastRefresh_{};
    std::size_t nextAsked_ = 0;
};
