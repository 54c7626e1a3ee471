// The load test's helper (see bench/score_server_load.sh):
//   zelto-score-bench seed REDIS_PORT SECRET PLAYERS IDS_FILE
//     gives PLAYERS players ids signed with SECRET and a best on both boards, ids one per line
//     (REDIS_PORT may be any node of a cluster);
//   zelto-score-bench bound REDIS_PORT IDS_FILE CONNECTIONS SECONDS SUBMIT_PERCENT
//     sends the Redis work of the same request mix as the HTTP load, straight from C++ threads
//     (one request at a time each, with a connection of its own to every node), and prints
//     requests per second and p50/p99 latency: what the server at best can reach;
//   zelto-score-bench multiplexed REDIS_PORT IDS_FILE CONNECTIONS SECONDS SUBMIT_PERCENT
//     the same, with CONNECTIONS requests at a time over the server's own Redis client on one
//     event loop (commands of all of them back to back on one connection a node), as the server
//     sends them; against a single Redis or any node of a cluster.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "PlayerIds.h"
#include "ScoreBoards.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::int64_t kUnlimited = 1'000'000'000'000;
constexpr std::int64_t kTopSeededScore = 100'000;

// The bench's Redis on loopback, whose clients wait up to 5 s for a reply.
RedisAccess LoopbackRedis(int port) {
    RedisAccess access;
    access.port = port;
    access.timeout = std::chrono::seconds(5);
    return access;
}

// Through the server's own Redis client, so that a cluster is seeded too, each board on its shard.
int Seed(int redisPort, const std::string& secret, int players, const std::string& idsFile) {
    PlayerIds ids({secret});
    boost::asio::io_context loop(1);
    const RedisAccess access = LoopbackRedis(redisPort);
    RedisNodeLog log;
    RedisRouter redis(loop, access, log);
    while (!redis.Settled()) loop.run_one();
    const std::string allTime = "zelto:{alltime}";
    const std::string monthly = "zelto:{month:" + MonthOf(std::chrono::system_clock::now()).key + "}";
    std::mt19937_64 random(7);
    std::ofstream out(idsFile);
    int outstanding = 0;
    bool failed = false;
    for (int i = 0; i < players && !failed; ++i) {
        const std::string id = ids.Issue();
        out << id << '\n';
        const std::string score = std::to_string(random() % kTopSeededScore);
        for (const std::string& board : {allTime, monthly}) {
            ++outstanding;
            redis.Send(board, {"ZADD", board, score, id}, false, [&](Reply reply) {
                failed |= !reply || !ErrorText(*reply).empty();
                --outstanding;
            });
        }
        // A few thousand at a time: enough to keep Redis busy, little to hold.
        if (outstanding >= 4000 || i + 1 == players)
            while (outstanding > 0) loop.run_one();
    }
    if (failed) return std::fprintf(stderr, "seeding failed\n"), 1;
    return 0;
}

std::vector<std::string> ReadIds(const std::string& idsFile) {
    std::vector<std::string> ids;
    std::ifstream in(idsFile);
    for (std::string id; std::getline(in, id);) ids.push_back(id);
    if (ids.empty()) std::fprintf(stderr, "no ids in %s\n", idsFile.c_str());
    return ids;
}

// One request of the mix, drawn from `random`.
BoardsRequest DrawRequest(const std::vector<std::string>& ids, std::mt19937_64& random, int submitPercent) {
    BoardsRequest request;
    request.playerId = ids[random() % ids.size()];
    request.month = MonthOf(std::chrono::system_clock::now());
    if (static_cast<int>(random() % 100) < submitPercent) {
        request.score = static_cast<std::int64_t>(random() % (2 * kTopSeededScore));
        request.counter = {"score:127.0.0.1:0", kUnlimited, 3600};
    }
    return request;
}

int Report(std::vector<double>& all, int seconds) {
    std::sort(all.begin(), all.end());
    if (all.empty()) return 1;
    std::printf("requests/s %.0f p50_ms %.3f p99_ms %.3f\n", static_cast<double>(all.size()) / seconds,
                all[all.size() / 2], all[all.size() * 99 / 100]);
    return 0;
}

int Multiplexed(int redisPort, const std::string& idsFile, int connections, int seconds, int submitPercent) {
    const std::vector<std::string> ids = ReadIds(idsFile);
    if (ids.empty()) return 1;
    boost::asio::io_context loop(1);
    const RedisAccess access = LoopbackRedis(redisPort);
    RedisNodeLog log;
    RedisRouter redis(loop, access, log);
    std::mt19937_64 random(1);
    std::vector<double> latencies;
    bool failed = false;
    int inFlight = 0;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    std::function<void()> next = [&] {
        // The Redis connection's reading never runs out of work: the loop stops with the last answer.
        if (failed || Clock::now() >= end) {
            if (inFlight == 0) loop.stop();
            return;
        }
        ++inFlight;
        const Clock::time_point start = Clock::now();
        ExchangeWithBoards(redis, DrawRequest(ids, random, submitPercent), [&, start](std::optional<BoardsAnswer> answer) {
            --inFlight;
            failed |= !answer;
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            next();
        });
    };
    for (int i = 0; i < connections; ++i) next();
    loop.run();
    if (failed) return std::fprintf(stderr, "a Redis round trip failed\n"), 1;
    return Report(latencies, seconds);
}

// Each of CONNECTIONS threads one request at a time over its own Redis client (a connection to
// each node), as each HTTP connection of the load waits for its answer.
int Bound(int redisPort, const std::string& idsFile, int connections, int seconds, int submitPercent) {
    const std::vector<std::string> ids = ReadIds(idsFile);
    if (ids.empty()) return 1;
    const RedisAccess access = LoopbackRedis(redisPort);
    RedisNodeLog log;  // shared by the threads: one line a node, as in the server

    std::atomic<bool> failed{false};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            boost::asio::io_context loop(1);
            RedisRouter redis(loop, access, log);
            while (!redis.Settled()) loop.run_one();
            std::mt19937_64 random(static_cast<std::uint64_t>(t) + 1);
            while (!failed && Clock::now() < end) {
                const Clock::time_point start = Clock::now();
                bool answered = false;
                ExchangeWithBoards(redis, DrawRequest(ids, random, submitPercent),
                                   [&](std::optional<BoardsAnswer> answer) {
                                       answered = true;
                                       if (!answer) failed = true;
                                   });
                while (!answered) loop.run_one();
                latencies[static_cast<std::size_t>(t)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
    }
    for (std::thread& t : threads) t.join();
    if (failed) return std::fprintf(stderr, "a Redis round trip failed\n"), 1;
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    return Report(all, seconds);
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "seed") return Seed(std::stoi(args[1]), args[2], std::stoi(args[3]), args[4]);
    if (args.size() == 6 && (args[0] == "bound" || args[0] == "multiplexed"))
        return (args[0] == "bound" ? Bound : Multiplexed)(std::stoi(args[1]), args[2], std::stoi(args[3]),
                                                          std::stoi(args[4]), std::stoi(args[5]));
    std::fputs("usage: zelto-score-bench seed REDIS_PORT SECRET PLAYERS IDS_FILE\n"
               "       zelto-score-bench bound|multiplexed REDIS_PORT IDS_FILE CONNECTIONS SECONDS SUBMIT_PERCENT\n",
               stderr);
    return 2;
}
