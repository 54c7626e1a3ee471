#pragma once
// A throwaway Redis Cluster on loopback for tests: three primaries with a replica each, every
// node a redis-server of its own with a short node time-out, so that a killed primary's replica
// takes over within a few seconds.

#include <memory>
#include <string>
#include <vector>

#include "RedisProcess.h"

class RedisCluster {
public:
    RedisCluster();  // starts and joins the six nodes; throws when the cluster does not come up

    static constexpr int kNodeTimeoutMs = 1000;

    std::vector<int> ports() const;
    // The node that serves `key`'s slot now, as the live nodes see it; 0 when none does.
    int PrimaryOf(const std::string& key) const;
    // The port of a replica of the primary on `port`; 0 when it has none.
    int ReplicaOf(int port) const;
    // Kills the node on `port` at once (SIGKILL).
    void Kill(int port);
    // Sends `signal` to the node on `port`: SIGSTOP and SIGCONT make a node fall behind and catch up.
    void Signal(int port, int signal);
    // One command to the node on `port`; empty when it does not answer.
    Reply Command(int port, const std::vector<std::string>& command) const;
private:
    // True once every node reports the cluster as whole and each primary has a replica in step
    // with it, within `seconds`.
    bool WaitUntilHealthy(int seconds) const;

    std::vector<std::unique_ptr<RedisProcess>> nodes_;
    std::vector<int> killed_;
};
