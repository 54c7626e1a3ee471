// The server against a single primary with a replica, watched by a Sentinel: the primary killed in
// the middle of the game's submissions, the replica promoted, and every acknowledged score on it.

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "OneRequest.h"
#include "RedisProcess.h"
#include "ScoreServer.h"

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Writes the Sentinel's configuration to a file named after this process, so that test runs side
// by side don't share one, and leaves its removal to the caller. The closing 1 on the monitor line
// is the quorum: a single Sentinel is enough to judge the primary down. `extra` goes last because
// a line such as auth-pass refers to a primary that a monitor line has already named.
std::string WriteSentinelConfig(const std::string& name, int primaryPort, const std::string& extra = "") {
    const std::string config =
        (std::filesystem::temp_directory_path() / ("zelto-" + name + "-" + std::to_string(getpid()) + ".conf")).string();
    std::ofstream(config) << "sentinel monitor zelto 127.0.0.1 " << primaryPort << " 1\n"
                          << "sentinel down-after-milliseconds zelto 500\n"
                          << "sentinel failover-timeout zelto 2000\n"
                          << extra;
    return config;
}

// A missing reply, or one without text, counts as not in step, so a caller can keep polling while
// the replica is still starting.
bool InStep(const RedisProcess& replica) {
    Reply info = replica.Command({"INFO", "replication"});
    return info && info->str && std::string(info->str).find("master_link_status:up") != std::string::npos;
}

TEST(SentinelFailover, TheServerFollowsThePrimaryTheSentinelNames) {
    RedisProcess primary;
    RedisProcess replica({"--replicaof", "127.0.0.1", std::to_string(primary.port()), "--repl-diskless-sync-delay", "0"});
    const std::string config = WriteSentinelConfig("sentinel", primary.port());
    // The configuration names only the primary; a Sentinel learns of the replicas by asking the
    // primary.
    RedisProcess sentinel({"--sentinel"}, 0, config);
    // Waits at most 100 x 50 ms = 5 s. A replica that has never synchronised would have no scores
    // to be promoted with.
    for (int i = 0; i < 100 && !InStep(replica); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(InStep(replica));

    ServerSettings settings;
    settings.port = 0;
    settings.redis.host = "192.0.2.1";  // never used: the Sentinel names the primary
    settings.redis.sentinels = {{"127.0.0.1", sentinel.port()}};
    // A score held by the primary alone would die with it, so the final check depends on this.
    // Once the replica is promoted no other replica is left, and requests are still expected to
    // succeed.
    settings.redis.waitReplicas = 1;
    settings.redis.timeout = 400ms;
    settings.secrets = {"test-secret-0123456789"};
    // All requests come from one address and the loop below sends up to about 2000 in 20 s, so the
    // limits are set far out of reach.
    settings.limits = {.newIds = 1'000'000, .submissions = 1'000'000, .windowSeconds = 3600};
    ScoreServer server(settings);
    std::string error;
    ASSERT_TRUE(server.Bind(error)) << error;
    EXPECT_EQ(server.CheckRedis(), "");
    // From here to the join, checks must be EXPECT: an ASSERT would return with the thread still
    // joinable, and its destructor would end the whole process.
    std::thread serving([&server] { server.Serve(); });

    std::map<std::string, std::int64_t> acknowledged;
    // Returns the player's id, or an empty string on any failure; an empty `id` asks the server
    // for a new one. Only a 200 is recorded, though a refused score may have been stored all the
    // same.
    auto submit = [&](const std::string& id, std::int64_t score) {
        httplib::Client client("127.0.0.1", server.port());
        httplib::Result result = client.Get(std::string(ScoreServer::kPath) + "?p=" + id + "&s=" + std::to_string(score));
        if (!result || result->status != 200) return std::string();
        const std::string player = id.empty() ? nlohmann::json::parse(result->body).value("p", "") : id;
        acknowledged[player] = std::max(acknowledged[player], score);
        return player;
    };
    // On a loaded machine Redis may answer a request after the server's short time limit, and the
    // server refuses it as it should: the players are asked for until given, before the kill.
    std::vector<std::string> players;
    for (int i = 0; i < 10; ++i) {
        std::string id;
        for (int attempt = 0; attempt < 5 && id.empty(); ++attempt) id = submit("", 100 + i);
        players.push_back(id);
    }
    for (const std::string& id : players) EXPECT_FALSE(id.empty());

    primary.Kill();
    const auto killed = Clock::now();
    std::optional<Clock::duration> recovered;
    for (int sent = 0; Clock::now() - killed < 20s; ++sent) {
        // Takes the players in turn with rising scores: request 23 gives player 3 the score 1023.
        // Each acknowledged score is thus that player's new best, which the new primary must hold.
        const bool ok = !submit(players[static_cast<std::size_t>(sent) % players.size()], 1000 + sent).empty();
        if (ok && !recovered) recovered = Clock::now() - killed;
        // Goes on for half a second after the first success, so that later submissions to the new
        // primary are checked too.
        if (recovered && Clock::now() - killed > *recovered + 500ms) break;
        std::this_thread::sleep_for(10ms);
    }
    server.Stop();
    serving.join();
    std::filesystem::remove(config);
    ASSERT_TRUE(recovered) << "no request succeeded in 20 s after the primary was killed";
    std::printf("requests succeed again %.1f s after the primary was killed\n",
                std::chrono::duration<double>(*recovered).count());

    Reply role = replica.Command({"ROLE"});
    ASSERT_TRUE(role && role->type == REDIS_REPLY_ARRAY);
    EXPECT_EQ(std::string(role->element[0]->str), "master") << "the Sentinel promoted the replica";
    int missing = 0;
    for (const auto& [id, best] : acknowledged) {
        Reply score = replica.Command({"ZSCORE", "zelto:{alltime}", id});
        // Counts a player who has no reply, no entry or a lower score. A higher score is fine,
        // since a submission may be stored without its answer arriving.
        missing += !score || !score->str || std::stoll(score->str) < best;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " players' acknowledged bests";
}
// A Sentinel that asks for a password names the primary only to a server that gives it; the
// primary's own password is another one.
TEST(SentinelFailover, ASentinelWithAPasswordNamesThePrimaryOnlyWithIt) {
    RedisProcess primary({"--requirepass", "board-password-42"});
    const std::string config = WriteSentinelConfig("sentinel-auth", primary.port(),
                                                   "sentinel auth-pass zelto board-password-42\n"
                                                   "requirepass sentinel-password-7\n");
    RedisProcess sentinel({"--sentinel"}, 0, config);
    struct Case {
        const char* sentinelPassword;
        int status;
    };
    // One Sentinel serves all three cases, with a new server for each. The last case gives the
    // primary's password to the Sentinel, which must not accept it in place of its own.
    for (const Case& c : {Case{"sentinel-password-7", 200}, Case{"", 503}, Case{"board-password-42", 503}}) {
        ServerSettings settings;
        settings.port = 0;
        settings.redis.sentinels = {{"127.0.0.1", sentinel.port()}};
        settings.redis.password = "board-password-42";
        settings.redis.sentinelPassword = c.sentinelPassword;
        settings.secrets = {"test-secret-0123456789"};
        ScoreServer server(settings);
        // Expected to be empty in the refused cases too; the wrong password shows only in the
        // status of the request.
        EXPECT_EQ(server.CheckRedis(), "");
        EXPECT_EQ(StatusOfOneRequest(server, "p=&s=5"), c.status) << "Sentinel password '" << c.sentinelPassword << "'";
    }
    std::filesystem::remove(config);
}
}  // namespace
