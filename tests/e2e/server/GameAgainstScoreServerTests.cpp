// The game binary against a running zelto-score-server and its Redis: the player id the first
// launch is given, and the ranks a game over brings back into the "scores" record.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RedisProcess.h"
#include "e2e/GameRecords.h"
#include "e2e/Harness.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;
using namespace e2e::records;

const char* const kSecrets = "ZELTO_SCORE_SECRETS=e2e-secret-0123456789";

// A server on a free loopback port over its own Redis; `extra` adds options (such as TLS).
class RunningScoreServer {
public:
    // Runs after redis_ is already constructed, so its port is known here. The server is given
    // port 0 and so picks a free port itself; the address can only be learnt from its first output
    // line.
    explicit RunningScoreServer(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{ZELTO_SCORE_SERVER_BINARY, "--listen", "127.0.0.1:0", "--redis",
                                      "127.0.0.1:" + std::to_string(redis_.port())};
        args.insert(args.end(), extra.begin(), extra.end());
        ChildProcess child = StartAndReadFirstLine(args, {kSecrets});
        pid_ = child.pid;
        const std::string prefix = "listening on ";
        if (child.firstLine.rfind(prefix, 0) == 0) address_ = child.firstLine.substr(prefix.size());
    }
    // The body runs before the members are destroyed, so the server stops while its Redis still
    // exists.
    ~RunningScoreServer() { StopChild(pid_); }

    const std::string& address() const { return address_; }

private:
    RedisProcess redis_;
    pid_t pid_ = -1;
    std::string address_;
};

// Keeps each request from its '?' on, so the expected values do not depend on the port or the
// scheme.
std::vector<std::string> Queries(const RunResult& run) {
    std::vector<std::string> queries;
    for (const Json& request : run.Events("http")) {
        const std::string url = request.value("url", "");
        queries.push_back(url.substr(url.find('?')));
    }
    return queries;
}

// The record is JSON text inside a JSON string, hence the second parse. Missing or malformed text
// gives a discarded value instead of an exception, and a run without preferences gives null.
Json ScoresRecord(const RunResult& run) {
    if (!run.prefs) return Json();
    return Json::parse(run.prefs->value("scores", ""), nullptr, false);
}

// Two rivals, one above and one below the 42 points of the game played: that game ranks 2nd of 3.
void SeedRivals(httplib::Client& client) {
    // Both requests leave the player id empty, as a first launch does, so they count as two
    // separate players.
    for (int score : {100, 10}) {
        httplib::Result result = client.Get("/zelto/set_score.php?p=&s=" + std::to_string(score) + "&at");
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        ASSERT_EQ(result->status, 200);
    }
}

// Needs a server that holds just the two rivals: another player would shift the expected ranks.
// Both launches share one folder.
void PlayFirstLaunchThenAGameOver(const std::string& address, const std::vector<std::string>& options) {
    RunFolder folder;
    folder.WritePrefs(PrefsWith(""));
    std::vector<std::string> withServer{"--score-server", address};
    withServer.insert(withServer.end(), options.begin(), options.end());

    const RunResult first = folder.Run("until-scene 1\nwait 3\nquit\n", withServer);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    ASSERT_TRUE(first.prefs);
    // A missing id becomes an empty string, which the length check below then reports.
    const std::string pid = first.prefs->value("pid", "");
    EXPECT_EQ(pid.size(), 48u) << first.stderrText;
    EXPECT_EQ(Queries(first), std::vector<std::string>{"?p=&s=0&at"});
    // The new player's 0 ranks last of three.
    EXPECT_EQ(ScoresRecord(first), Json::parse(R"({"alltime":{"rank":"3","top":"100"},)"
                                               R"("monthly":{"rank":"3","top":"100"}})"));

    // Starts from all that the first launch saved, so the second one plays as the same player.
    Json prefs = *first.prefs;
    prefs["currentGame"] = kOneMoveFromTheEnd;
    folder.WritePrefs(prefs);
    const RunResult second = folder.Run(kToTheGame + kLastMove + "wait 3\nquit\n", withServer);
    ASSERT_EQ(second.exitStatus, 0) << second.stderrText;
    // The launch now sends the stored id without a score; the game over then sends 42 under that
    // id.
    EXPECT_EQ(Queries(second), (std::vector<std::string>{"?p=" + pid + "&at", "?p=" + pid + "&s=42&at"}));
    ASSERT_TRUE(second.prefs);
    EXPECT_EQ(second.prefs->value("pid", ""), pid);
    const Json monthly = ScoresRecord(second)["monthly"];
    EXPECT_EQ(monthly.value("score", ""), "42");
    EXPECT_EQ(monthly.value("rank", ""), "2");
    // Rank 2 of 3 is 66.7 percent, given as 67; the earlier rank 3 of 3 gave 100.
    EXPECT_EQ(monthly.value("top", ""), "67");
}

TEST(GameAgainstScoreServer, OverPlainHttp) {
    RunningScoreServer server;
    ASSERT_FALSE(server.address().empty());
    httplib::Client client(server.address());
    SeedRivals(client);
    PlayFirstLaunchThenAGameOver(server.address(), {});
}

TEST(GameAgainstScoreServer, OverTlsWithATestCertificateTheGameIsToldToTrust) {
    RunFolder certificates;
    const std::string certificate = (certificates.path() / "cert.pem").string();
    const std::string key = (certificates.path() / "key.pem").string();
    // The key is left unencrypted, so no passphrase is asked for. The alternative name carries the
    // IP address because clients connect by address, not by host name.
    const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                             "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                             key + " -out " + certificate + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    RunningScoreServer server({"--cert", certificate, "--key", key});
    ASSERT_EQ(server.address().rfind("https://127.0.0.1:", 0), 0u) << server.address();
    httplib::Client client(server.address());
    // The certificate is self-signed, so it serves as its own authority.
    client.set_ca_cert_path(certificate.c_str());
    SeedRivals(client);

    // Without being told, the game trusts only the system's store and gets nothing.
    RunFolder untold;
    const RunResult refused = untold.Run("until-scene 1\nwait 3\nquit\n", {"--score-server", server.address()});
    ASSERT_EQ(refused.exitStatus, 0) << refused.stderrText;
    ASSERT_TRUE(refused.prefs);
    // The failed connection must not stop the game, only leave it without an id. No player was
    // added either, so the ranks expected next still hold.
    EXPECT_FALSE(refused.prefs->contains("pid"));

    PlayFirstLaunchThenAGameOver(server.address(), {"--ca-file", certificate});
}
}  // namespace
