/*
 * Runs a real Redis cluster on loopback ports for tests that need sharding and failover. The
 * constructor starts the nodes, has redis-cli join them and returns only once each primary has a
 * replica in step. Tests then find the node behind a key with PrimaryOf, its replica with
 * ReplicaOf, and kill or signal either by port. Killed ports stay in the list of nodes but are
 * remembered, so that later polling passes them over.
 */
#include "RedisCluster.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "KeySlot.h"

namespace {
// With one replica for each primary this makes three primaries and three replicas; the health
// check counts on that half.
constexpr int kNodes = 6;
// A node also listens on its port + 10000 for the other nodes.
constexpr int kBusOffset = 10000;

int FreeNodePort() {
    for (int tries = 0; tries < 100; ++tries) {
        const int port = FreeLoopbackPort();
        // The highest usable port is 55535, whose bus port is 65535; one more would leave the port
        // range.
        if (port + kBusOffset <= 65535 && LoopbackPortIsFree(port + kBusOffset)) return port;
    }
    throw std::runtime_error("no free port pair for a cluster node");
}
}  // namespace

RedisCluster::RedisCluster() {
    for (int i = 0; i < kNodes; ++i)
        nodes_.push_back(std::make_unique<RedisProcess>(std::vector<std::string>{
            "--cluster-enabled", "yes", "--cluster-config-file", "nodes.conf", "--cluster-node-timeout",
            std::to_string(kNodeTimeoutMs),
            // A replica's first copy starts at once instead of waiting for more replicas to share it.
            "--repl-diskless-sync-delay", "0"},
                                                                  FreeNodePort()));
    std::string create = "redis-cli --cluster create";
    for (int port : ports()) create += " 127.0.0.1:" + std::to_string(port);
    create += " --cluster-replicas 1 --cluster-yes > /dev/null 2>&1";
    if (std::system(create.c_str()) != 0) throw std::runtime_error("redis-cli --cluster create failed");
    // The command's success does not show that the replicas have finished copying, so the nodes
    // themselves are polled.
    if (!WaitUntilHealthy(20)) throw std::runtime_error("the cluster did not become whole");
}

std::vector<int> RedisCluster::ports() const {
    std::vector<int> ports;
    for (const auto& node : nodes_) ports.push_back(node->port());
    return ports;
}

Reply RedisCluster::Command(int port, const std::vector<std::string>& command) const {
    for (const auto& node : nodes_)
        if (node->port() == port) return node->Command(command);
    // An unknown port gives a null reply, which the callers here treat like a node that did not
    // answer.
    return nullptr;
}

void RedisCluster::Kill(int port) {
    for (const auto& node : nodes_)
        if (node->port() == port) node->Kill();
    killed_.push_back(port);
}

void RedisCluster::Signal(int port, int signal) {
    for (const auto& node : nodes_)
        if (node->port() == port) node->Signal(signal);
}

int RedisCluster::ReplicaOf(int port) const {
    Reply nodes = Command(port, {"CLUSTER", "NODES"});
    // Zero stands for no replica found, also when the node does not answer.
    if (!nodes || !nodes->str) return 0;
    // One line a node: "ID HOST:PORT@BUS FLAGS PRIMARY-ID ...".
    std::istringstream lines(nodes->str);
    std::vector<std::vector<std::string>> table;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        table.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    // The node's own id is needed before any replica can be matched, and a replica's line may come
    // before the "myself" line, hence two passes.
    std::string self;
    for (const auto& row : table)
        if (row.size() > 3 && row[2].find("myself") != std::string::npos) self = row[0];
    for (const auto& row : table)
        if (row.size() > 3 && row[3] == self) return std::stoi(row[1].substr(row[1].find(':') + 1));
    return 0;
}

int RedisCluster::PrimaryOf(const std::string& key) const {
    const long long slot = KeySlot(key);
    // Live nodes are asked in turn, and the first that lists a range holding the slot decides; a
    // node without an answer is passed over.
    for (int port : ports()) {
        if (std::find(killed_.begin(), killed_.end(), port) != killed_.end()) continue;
        Reply slots = Command(port, {"CLUSTER", "SLOTS"});
        if (!slots || slots->type != REDIS_REPLY_ARRAY) continue;
        for (std::size_t i = 0; i < slots->elements; ++i) {
            const redisReply& range = *slots->element[i];
            // An entry holds the first slot, the last slot, both inclusive, then the primary,
            // whose second element is its port. Slot 12182 falls in an entry of 10923 to 16383,
            // for example.
            if (range.element[0]->integer <= slot && slot <= range.element[1]->integer)
                return static_cast<int>(range.element[2]->element[1]->integer);
        }
    }
    return 0;
}

bool RedisCluster::WaitUntilHealthy(int seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Both values start afresh each round, so all the conditions must hold within a single
        // pass over the nodes.
        bool whole = true;
        int replicasInStep = 0;
        for (int port : ports()) {
            if (std::find(killed_.begin(), killed_.end(), port) != killed_.end()) continue;
            Reply info = Command(port, {"CLUSTER", "INFO"});
            whole &= info && info->str && std::string(info->str).find("cluster_state:ok") != std::string::npos;
            // A replica that never had its copy could not take over: it must be in step first.
            Reply replication = Command(port, {"INFO", "replication"});
            const std::string text = replication && replication->str ? replication->str : "";
            replicasInStep += text.find("role:slave") != std::string::npos &&
                              text.find("master_link_status:up") != std::string::npos;
            // And every node has heard which nodes are replicas now.
            Reply nodes = Command(port, {"CLUSTER", "NODES"});
            const std::string table = nodes && nodes->str ? nodes->str : "";
            int replicasSeen = 0;
            // A node's own line reads "myself,slave " and the others' read " slave ", so two
            // searches are needed. The trailing space leaves out replicas with a further flag,
            // such as "slave,fail".
            for (std::size_t at = table.find(" slave "); at != std::string::npos; at = table.find(" slave ", at + 1))
                ++replicasSeen;
            for (std::size_t at = table.find(",slave "); at != std::string::npos; at = table.find(",slave ", at + 1))
                ++replicasSeen;
            whole &= replicasSeen == kNodes / 2;
        }
        // Every primary's replica, once each has been told whose it is and has its copy.
        if (whole && replicasInStep == kNodes / 2) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
