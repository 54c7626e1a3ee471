/*
 * Gives a test its own ScoreServer, run on a second thread, while the tests of a suite share one
 * redis-server that SetUp empties. A test calls StartServer, then sends queries with Get and moves
 * time with SetNow; the server reads that time through the atomic `now_`. StopServer can also be
 * called in mid-test, so that a server with other settings starts over the same stored boards.
 */
#pragma once
// A score server on a free loopback port over a real redis-server, with the server's clock in the
// test's hand; for the tests of the server over HTTP.

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "RedisProcess.h"
#include "ScoreServer.h"

namespace score_test {
using Json = nlohmann::json;
using std::chrono::system_clock;

inline system_clock::time_point Utc(int year, unsigned month, unsigned day, int hour = 12, int minute = 0, int second = 0) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / month / day} + hours{hour} + minutes{minute} + seconds{second};
}

struct Answer {
    int status = 0;
    Json body;
};

class ScoreServerTest : public ::testing::Test {
protected:
    // A test that stops this shared Redis must start it again before it ends, as the next SetUp
    // sends it a command.
    static void SetUpTestSuite() { redis_ = new RedisProcess(); }
    static void TearDownTestSuite() {
        delete redis_;
        redis_ = nullptr;
    }

    void SetUp() override { redis_->Command({"FLUSHALL"}); }
    void TearDown() override { StopServer(); }

    // Starts a server on a free port; `adjust` changes the defaults first.
    void StartServer(const std::function<void(ServerSettings&)>& adjust = {}) {
        ServerSettings settings;
        settings.port = 0;
        settings.redis.port = redis_->port();
        settings.secrets = {"test-secret-0123456789"};
        settings.threads = 2;
        settings.clock = [this] { return system_clock::time_point(std::chrono::seconds(now_.load())); };
        if (adjust) adjust(settings);
        server_ = std::make_unique<ScoreServer>(settings);
        std::string error;
        // Bind runs before the thread starts, so a failure is reported here and port() is known by
        // the first Get.
        ASSERT_TRUE(server_->Bind(error)) << error;
        serving_ = std::thread([this] { server_->Serve(); });
    }

    void StopServer() {
        if (!server_) return;
        // The order matters: Stop lets Serve return, join waits for that, and only then may the
        // server be destroyed.
        server_->Stop();
        serving_.join();
        server_.reset();
    }

    void SetNow(system_clock::time_point when) {
        now_ = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    }

    Answer Get(const std::string& query, const httplib::Headers& headers = {}) const {
        httplib::Client client("127.0.0.1", server_->port());
        httplib::Result result = client.Get(std::string(ScoreServer::kPath) + "?" + query, headers);
        // No answer at all gives status 0, which matches none of the statuses the tests expect.
        if (!result) return {};
        // With `false` a body that is not JSON gives a discarded value and no exception.
        return {result->status, Json::parse(result->body, nullptr, false)};
    }

    // A new player whose first request sends `score`; their id.
    std::string NewPlayer(std::int64_t score) const {
        Answer first = Get("p=&s=" + std::to_string(score) + "&at");
        EXPECT_EQ(first.status, 200);
        return first.body.value("p", "");
    }

    static long long KeysStored() { return redis_->Command({"DBSIZE"})->integer; }

    static inline RedisProcess* redis_ = nullptr;
    // A fixed start, noon on 18 December 2026, keeps the month boards the same whatever day the
    // tests run.
    std::atomic<long long> now_{std::chrono::duration_cast<std::chrono::seconds>(
                                    Utc(2026, 12, 18).time_since_epoch())
                                    .count()};
    std::unique_ptr<ScoreServer> server_;
    std::thread serving_;
};

}  // namespace score_test
