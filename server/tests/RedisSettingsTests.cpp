// The server against Redis set-ups that would refuse it or lose boards, and the operator's view of
// it: its start-up checks, its password, and the log lines of a Redis that goes away and comes back.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "OneRequest.h"
#include "RedisProcess.h"
#include "ScoreServer.h"

namespace {
using namespace std::chrono_literals;

ServerSettings SettingsFor(int redisPort) {
    ServerSettings settings;
    settings.port = 0;
    settings.redis.port = redisPort;
    settings.secrets = {"test-secret-0123456789"};
    return settings;
}

TEST(RedisSettings, AnEvictingRedisIsRefusedAtStart) {
    struct Case {
        const char* policy;
        bool refused;
    };
    // volatile-ttl evicts only keys that have an expiry, but the month boards have one, so it
    // would lose them just as well.
    const Case cases[] = {{"noeviction", false}, {"allkeys-lru", true}, {"volatile-ttl", true}};
    for (const Case& c : cases) {
        RedisProcess redis({"--maxmemory-policy", c.policy});
        ScoreServer server(SettingsFor(redis.port()));
        // CheckRedis works on a server that was never bound. An empty string means that Redis is
        // acceptable; otherwise the text is the reason, which must name both the policy found and
        // the one to set.
        const std::string refusal = server.CheckRedis();
        EXPECT_EQ(!refusal.empty(), c.refused) << c.policy << ": " << refusal;
        if (c.refused) {
            EXPECT_NE(refusal.find(c.policy), std::string::npos) << refusal;
            EXPECT_NE(refusal.find("noeviction"), std::string::npos) << "says what to set: " << refusal;
        }
    }
}

TEST(RedisSettings, APasswordProtectedRedisAnswersOnlyWithThePassword) {
    RedisProcess redis({"--requirepass", "board-password-42"});
    struct Case {
        const char* password;
        int status;
    };
    // A missing and a wrong password both end in 503, the status for a Redis that cannot be used,
    // since the player's request itself is in order.
    for (const Case& c : {Case{"board-password-42", 200}, Case{"", 503}, Case{"wrong", 503}}) {
        ServerSettings settings = SettingsFor(redis.port());
        settings.redis.password = c.password;
        ScoreServer server(settings);
        EXPECT_EQ(StatusOfOneRequest(server, "p=&s=5&at"), c.status) << "password '" << c.password << "'";
    }
}

// The binary itself, as an operator starts it.
class ServerBinary : public ::testing::Test {
protected:
    void TearDown() override {
        // After ExitStatus the pid is -1 and StopChild does nothing; otherwise the server is still
        // running and is ended here.
        StopChild(child_.pid);
        std::filesystem::remove(log_);
    }
    // Overwrites `child_`, so an earlier child must have been stopped or reaped first, or its pid
    // is lost. It returns at the first line or when stdout closes, so a server that fails at once
    // leaves `firstLine` empty.
    void Start(std::vector<std::string> args, const std::vector<std::string>& environment = {
                                                  "ZELTO_SCORE_SECRETS=test-secret-0123456789"}) {
        args.insert(args.begin(), ZELTO_SCORE_SERVER_BINARY);
        child_ = StartAndReadFirstLine(args, environment, log_);
    }
    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Waits for `text` to appear in the log.
    bool Logged(const std::string& text) const {
        // The log is written by another process, so it is read afresh every 20 ms, up to 100
        // times: about two seconds before giving up.
        for (int i = 0; i < 100; ++i) {
            if (Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Blocks until the child ends by itself, so it suits only runs that are expected to exit. A
    // child ended by a signal gives -1.
    int ExitStatus() {
        int status = 0;
        waitpid(child_.pid, &status, 0);
        // The pid is reaped and may be reused by the system, so TearDown must not signal it.
        child_.pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ChildProcess child_;
    // The process id in the name keeps test programs that run at the same time out of each other's
    // logs.
    std::string log_ = (std::filesystem::temp_directory_path() / ("zelto-server-log-" + std::to_string(getpid()))).string();
};

TEST_F(ServerBinary, HelpAndBadOptions) {
    Start({"--help"});
    EXPECT_EQ(child_.firstLine, "usage: zelto-score-server [options]");
    EXPECT_EQ(ExitStatus(), 0);
    Start({"--listen", "127.0.0.1:0", "--no-such-option", "1"});
    EXPECT_EQ(ExitStatus(), 2);
    EXPECT_NE(Log().find("unknown option '--no-such-option'"), std::string::npos) << Log();
    Start({"--remove-player", "0123456789abcdef0123456789abcdef0123456789abcdef"});
    EXPECT_EQ(ExitStatus(), 2) << "an id the secrets did not sign is refused";
    EXPECT_NE(Log().find("not a player id"), std::string::npos) << Log();
}

TEST_F(ServerBinary, LogsWhenRedisCannotBeReachedAndWhenItIsBack) {
    const int redisPort = FreeLoopbackPort();
    Start({"--listen", "127.0.0.1:0", "--redis", "127.0.0.1:" + std::to_string(redisPort)});
    // An unreachable Redis does not stop the server from starting, unlike an evicting one: it
    // listens, logs the trouble and answers 503.
    ASSERT_EQ(child_.firstLine.rfind("listening on http://127.0.0.1:", 0), 0u) << child_.firstLine << Log();
    // The server was asked for port 0, so its real port is known only from this line: the digits
    // after the last colon, as the address has earlier ones.
    const int port = std::stoi(child_.firstLine.substr(child_.firstLine.rfind(':') + 1));
    EXPECT_TRUE(Logged("cannot use Redis at 127.0.0.1:" + std::to_string(redisPort))) << Log();
    httplib::Client client("127.0.0.1", port);
    EXPECT_EQ(client.Get(std::string(ScoreServer::kPath) + "?p=&s=5")->status, 503);

    // Two event loops, each with its own connection to Redis: still one line for the server.
    RedisProcess redis;  // on its own port: the server's one is given back below
    StopChild(child_.pid);
    Start({"--listen", "127.0.0.1:0", "--redis", "127.0.0.1:" + std::to_string(redis.port()), "--threads", "2"});
    const int again = std::stoi(child_.firstLine.substr(child_.firstLine.rfind(':') + 1));
    const auto askOnEachLoop = [again] {
        std::vector<int> statuses;
        // Four requests over two loops let each loop meet the outage, so a log line per loop would
        // show up as a count of two.
        for (int i = 0; i < 4; ++i) {  // a new connection each, handed to the loops in turn
            httplib::Client client("127.0.0.1", again);
            httplib::Result result = client.Get(std::string(ScoreServer::kPath) + "?p=&s=5");
            statuses.push_back(result ? result->status : 0);
        }
        return statuses;
    };
    EXPECT_EQ(askOnEachLoop(), std::vector<int>(4, 200));
    const std::string address = "Redis at 127.0.0.1:" + std::to_string(redis.port());
    const auto times = [this](const std::string& text) {
        std::this_thread::sleep_for(200ms);  // for a second line, if one is coming
        const std::string log = Log();
        int count = 0;
        // Counts the occurrences by searching again from one character past the last hit.
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    };
    redis.Stop();
    EXPECT_EQ(askOnEachLoop(), std::vector<int>(4, 503));
    // Logged waits for the first line; only then does the count below tell one line from several.
    EXPECT_TRUE(Logged("cannot use " + address)) << Log();
    EXPECT_EQ(times("cannot use " + address), 1) << Log();
    // Start reuses the port, so the running server finds Redis again without being restarted.
    redis.Start();
    EXPECT_EQ(askOnEachLoop(), std::vector<int>(4, 200));
    EXPECT_TRUE(Logged(address + " answers again")) << Log();
    EXPECT_EQ(times(address + " answers again"), 1) << Log();
}

TEST_F(ServerBinary, RefusesToStartOnAnEvictingRedis) {
    RedisProcess redis({"--maxmemory-policy", "allkeys-lru"});
    Start({"--listen", "127.0.0.1:0", "--redis", "127.0.0.1:" + std::to_string(redis.port())});
    // Exit status 1 sets this refusal apart from the 2 of bad options. A server that went on
    // running would make this call wait forever.
    EXPECT_EQ(ExitStatus(), 1);
    EXPECT_NE(Log().find("maxmemory-policy allkeys-lru"), std::string::npos) << Log();
}
}  // namespace
