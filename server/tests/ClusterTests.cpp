// The server against a real Redis Cluster of three primaries with a replica each: the two boards on
// different shards, the game's request mix, and a primary killed in the middle of it.

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <httplib.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "KeySlot.h"
#include "RedisReply.h"
#include "RedisCluster.h"
#include "ScoreServer.h"

namespace {
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

const std::string kAllTime = "zelto:{alltime}";

std::string MonthlyBoard(int year, int month) {
    char key[32];
    std::snprintf(key, sizeof key, "zelto:{month:%04d-%02d}", year, month);
    return key;
}

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A month whose board lives on another shard than the all-time board: each request then
        // needs both shards' answers.
        for (int month = 1; month <= 12 && monthPrimary_ == 0; ++month) {
            const int primary = cluster_.PrimaryOf(MonthlyBoard(2027, month));
            if (primary != cluster_.PrimaryOf(kAllTime)) {
                monthlyBoard_ = MonthlyBoard(2027, month);
                monthPrimary_ = primary;
                now_ = std::chrono::sys_days{std::chrono::year{2027} / static_cast<unsigned>(month) / 15};
            }
        }
        ASSERT_NE(monthPrimary_, 0);
    }
    void TearDown() override {
        if (!server_) return;
        server_->Stop();
        serving_.join();
    }

    void StartServer(int redisPort) {
        ServerSettings settings;
        settings.port = 0;
        settings.redis.port = redisPort;
        settings.redis.waitReplicas = 1;
        settings.redis.timeout = 400ms;
        settings.secrets = {"test-secret-0123456789"};
        settings.threads = 2;
        settings.limits = {.newIds = 1'000'000, .submissions = 1'000'000, .windowSeconds = 3600};
        settings.clock = [this] { return now_; };
        server_ = std::make_unique<ScoreServer>(settings);
        std::string error;
        ASSERT_TRUE(server_->Bind(error)) << error;
        serving_ = std::thread([this] { server_->Serve(); });
    }

    struct Answer {
        int status = 0;
        Json body;
    };
    Answer Get(const std::string& query) const {
        httplib::Client client("127.0.0.1", server_->port());
        client.set_read_timeout(5, 0);
        httplib::Result result = client.Get(std::string(ScoreServer::kPath) + "?" + query);
        if (!result) return {};
        return {result->status, Json::parse(result->body, nullptr, false)};
    }
    // Sends a score; on 200 it is remembered as acknowledged. The player's id on success.
    std::string Submit(const std::string& id, std::int64_t score) {
        Answer answer = Get("p=" + id + "&s=" + std::to_string(score) + "&at");
        if (answer.status != 200) return "";
        const std::string player = id.empty() ? answer.body.value("p", "") : id;
        acknowledged_[player] = std::max(acknowledged_[player], score);
        return player;
    }
    // A new player's first score, sent again until it is acknowledged: the replicas may still be
    // catching up at first, and until then WAIT finds none and nothing is acknowledged. Their id,
    // empty when none was acknowledged within 10 s.
    std::string FirstPlayer(std::int64_t score) {
        const auto giveUp = Clock::now() + 10s;
        std::string id;
        while (id.empty() && Clock::now() < giveUp) {
            id = Submit("", score);
            if (id.empty()) std::this_thread::sleep_for(50ms);
        }
        return id;
    }
    // On a busy machine a try refused after the server's time-out may still have stored a new
    // player: only the acknowledged players are left on `board`, for a test that counts ranks.
    void KeepOnlyAcknowledged(const std::string& board) {
        const int port = cluster_.PrimaryOf(board);
        Reply members = cluster_.Command(port, {"ZRANGE", board, "0", "-1"});
        ASSERT_TRUE(members && members->type == REDIS_REPLY_ARRAY);
        for (std::size_t i = 0; i < members->elements; ++i)
            if (!acknowledged_.contains(members->element[i]->str)) cluster_.Command(port, {"ZREM", board, members->element[i]->str});
    }
    static std::int64_t ScoreOn(const RedisCluster& cluster, int port, const std::string& board,
                                const std::string& id) {
        Reply score = cluster.Command(port, {"ZSCORE", board, id});
        return score && score->str ? std::stoll(score->str) : -1;
    }

    RedisCluster cluster_;
    std::string monthlyBoard_;
    int monthPrimary_ = 0;
    std::chrono::system_clock::time_point now_;
    std::unique_ptr<ScoreServer> server_;
    std::thread serving_;
    std::map<std::string, std::int64_t> acknowledged_;
};

TEST_F(ClusterTest, TheServerHashesKeysAsTheClusterDoes) {
    for (const std::string& key : {kAllTime, monthlyBoard_, kAllTime + ":rate:new:203.0.113.7:491520"}) {
        Reply slot = cluster_.Command(cluster_.ports()[0], {"CLUSTER", "KEYSLOT", key});
        ASSERT_TRUE(slot);
        EXPECT_EQ(KeySlot(key), slot->integer) << key;
    }
}

// A month's board whose slot is being moved to another shard: before its first score the old
// shard sends a request on (ASK); a first score, which also counts the address, is refused by both
// while the move lasts (TRYAGAIN) and goes through once it ends; then the old shard says where the
// slot lives (MOVED).
TEST_F(ClusterTest, FollowsABoardsSlotWhileItMovesToAnotherShard) {
    const int from = monthPrimary_;
    int to = 0;
    for (int port : cluster_.ports())
        if (port != from && cluster_.ReplicaOf(port) != 0) to = port;
    ASSERT_NE(to, 0);
    const auto monthStart = now_;
    now_ = std::chrono::sys_days{std::chrono::year{2026} / 6 / 15};  // the player starts in an earlier month
    StartServer(from);
    const std::string player = FirstPlayer(700);
    ASSERT_FALSE(player.empty()) << "no request succeeded against the cluster";
    KeepOnlyAcknowledged(kAllTime);

    const std::string slot = std::to_string(KeySlot(monthlyBoard_));
    const auto id = [this](int port) { return std::string(cluster_.Command(port, {"CLUSTER", "MYID"})->str); };
    ASSERT_EQ(ErrorText(*cluster_.Command(to, {"CLUSTER", "SETSLOT", slot, "IMPORTING", id(from)})), "");
    ASSERT_EQ(ErrorText(*cluster_.Command(from, {"CLUSTER", "SETSLOT", slot, "MIGRATING", id(to)})), "");
    now_ = monthStart;  // whose board does not exist yet: the old shard sends the request on
    Answer standing = Get("p=" + player + "&at");
    ASSERT_EQ(standing.status, 200) << "the request asked elsewhere was not followed";
    EXPECT_FALSE(standing.body.contains("m"));
    EXPECT_EQ(standing.body["a"], Json::parse(R"({"r":1,"t":100})"));

    Answer first;
    std::thread sending([&] { first = Get("p=" + player + "&s=750&at"); });
    std::this_thread::sleep_for(100ms);  // well inside the server's Redis time-out of 400 ms
    // The move ends as an operator ends it: on the new shard, then the old one (whose TRYAGAIN
    // stops there), then the rest, so that a machine busy with other tests does not stretch it
    // past the time-out.
    const std::string newHome = id(to);
    for (int port : {to, from}) cluster_.Command(port, {"CLUSTER", "SETSLOT", slot, "NODE", newHome});
    for (int port : cluster_.ports())
        if (port != to && port != from) cluster_.Command(port, {"CLUSTER", "SETSLOT", slot, "NODE", newHome});
    sending.join();
    EXPECT_EQ(first.status, 200) << "the score sent while the slot moved was not tried again";
    EXPECT_EQ(first.body["m"], Json::parse(R"({"r":1,"t":100})"));
    EXPECT_EQ(ScoreOn(cluster_, to, monthlyBoard_, player), 750);

    ASSERT_FALSE(Submit(player, 800).empty()) << "the slot's new home was not followed";
    EXPECT_EQ(ScoreOn(cluster_, to, monthlyBoard_, player), 800);
}

TEST_F(ClusterTest, EveryAcknowledgedScoreOutlivesAKilledPrimary) {
    const int allTimePrimary = cluster_.PrimaryOf(kAllTime);
    // Any node is enough to find the rest: here one that holds neither board.
    int seed = 0;
    for (int port : cluster_.ports())
        if (port != allTimePrimary && port != monthPrimary_) seed = port;
    StartServer(seed);

    std::vector<std::string> players{FirstPlayer(1000)};
    ASSERT_FALSE(players.front().empty()) << "no request succeeded against the cluster";
    for (int i = 1; i < 30; ++i) {
        const std::string id = FirstPlayer(1000 + 37 * i % 500);
        ASSERT_FALSE(id.empty()) << "new player " << i;
        players.push_back(id);
    }
    KeepOnlyAcknowledged(kAllTime);
    KeepOnlyAcknowledged(monthlyBoard_);
    // Ranks combine both shards' answers: each player's rank on both boards is 1 + those above.
    for (const std::string& id : players) {
        Answer standing = Get("p=" + id + "&at");
        ASSERT_EQ(standing.status, 200);
        std::int64_t above = 0;
        for (const auto& [other, best] : acknowledged_) above += best > acknowledged_[id];
        EXPECT_EQ(standing.body["a"]["r"], above + 1);
        EXPECT_EQ(standing.body["m"]["r"], above + 1);
    }

    // The all-time board's replica loses its link (stopped, so it cannot come back, for less than
    // the node time-out, so it is not taken for failed): a score sent now is on the primary alone,
    // and must not be acknowledged, for the primary dies next and the replica that takes over
    // never had it.
    const int replica = cluster_.ReplicaOf(allTimePrimary);
    ASSERT_NE(replica, 0);
    cluster_.Signal(replica, SIGSTOP);
    Reply cut = cluster_.Command(allTimePrimary, {"CLIENT", "KILL", "TYPE", "replica"});
    ASSERT_TRUE(cut && cut->type == REDIS_REPLY_INTEGER && cut->integer == 1);
    // Sent for the first player, whom no later score hides.
    Submit(players.front(), 1500);
    cluster_.Kill(allTimePrimary);
    cluster_.Signal(replica, SIGCONT);
    const auto killed = Clock::now();
    std::optional<Clock::duration> recovered;
    int sent = 0;
    // Submissions go on throughout; some fail while the replica takes over.
    while (Clock::now() - killed < 30s) {
        const std::string& id = players[1 + static_cast<std::size_t>(sent) % (players.size() - 1)];
        const bool acknowledged = !Submit(id, 2000 + sent).empty();
        ++sent;
        if (acknowledged && !recovered) recovered = Clock::now() - killed;
        if (recovered && Clock::now() - killed > *recovered + 1s) break;
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(recovered) << "no request succeeded in 30 s after the primary was killed";
    std::printf("requests succeed again %.1f s after the primary was killed\n",
                std::chrono::duration<double>(*recovered).count());
    EXPECT_LT(*recovered, std::chrono::milliseconds(RedisCluster::kNodeTimeoutMs * 10));

    const int promoted = cluster_.PrimaryOf(kAllTime);
    ASSERT_NE(promoted, allTimePrimary);
    ASSERT_NE(promoted, 0);
    int missing = 0;
    for (const auto& [id, best] : acknowledged_) {
        missing += ScoreOn(cluster_, promoted, kAllTime, id) < best;
        missing += ScoreOn(cluster_, monthPrimary_, monthlyBoard_, id) < best;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged_.size() << " players' acknowledged bests";
    for (const std::string& id : players) EXPECT_EQ(Get("p=" + id + "&at").status, 200);
}
}  // namespace
