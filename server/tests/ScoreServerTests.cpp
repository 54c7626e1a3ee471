// The score server over HTTP against a real redis-server, with the server's clock in the test's hand.

#include "ScoreServerFixture.h"

namespace {
using namespace score_test;

TEST_F(ScoreServerTest, FirstLaunchGetsAnIdThatLaterLaunchesUse) {
    StartServer();
    // A score of 0 counts as a score: it puts the player on both boards, at rank 1 of 1 and so in
    // the top 100 %.
    Answer first = Get("p=&s=0&at");
    ASSERT_EQ(first.status, 200);
    const std::string id = first.body.value("p", "");
    EXPECT_EQ(id.size(), PlayerIds::kLength);
    EXPECT_EQ(first.body["m"], Json::parse(R"({"r":1,"t":100})"));
    EXPECT_EQ(first.body["a"], Json::parse(R"({"r":1,"t":100})"));

    Answer later = Get("p=" + id + "&at");
    ASSERT_EQ(later.status, 200);
    EXPECT_FALSE(later.body.contains("p")) << "an id once given is never replaced";
    EXPECT_EQ(later.body["a"], Json::parse(R"({"r":1,"t":100})"));

    // Without "at" only the month's standing comes back.
    Answer monthly = Get("p=" + id);
    EXPECT_EQ(monthly.body, Json::parse(R"({"m":{"r":1,"t":100}})"));
}

TEST_F(ScoreServerTest, ForgedAndAlteredIdsAreRefusedAndStoreNothing) {
    StartServer();
    std::string id = NewPlayer(10);
    // Emptying Redis after the id was issued lets the key count below show that the refused
    // requests wrote nothing.
    redis_->Command({"FLUSHALL"});
    std::string altered = id;
    // Picks a character that differs from the present one, so the id is altered whatever it ended
    // in.
    altered.back() = altered.back() == 'a' ? 'b' : 'a';
    // In turn: one wrong character, the right length without a valid signature, too short, and two
    // characters too long.
    for (const std::string& forged : {altered, std::string(PlayerIds::kLength, 'f'), std::string("p7"),
                                      std::string(PlayerIds::kLength + 2, '1')}) {
        SCOPED_TRACE(forged);
        EXPECT_EQ(Get("p=" + forged + "&s=50&at").status, 403);
    }
    // The same id signed under another secret: a server that never knew that secret refuses it.
    StopServer();
    StartServer([](ServerSettings& s) { s.secrets = {"other-secret-0123456789"}; });
    EXPECT_EQ(Get("p=" + id + "&s=50&at").status, 403);
    EXPECT_EQ(KeysStored(), 0);
    // After a rotation that keeps the old secret, the player goes on with the same id.
    StopServer();
    StartServer([](ServerSettings& s) { s.secrets = {"other-secret-0123456789", "test-secret-0123456789"}; });
    // Redis was emptied and knows nothing of this player, yet the id is accepted: its signature is
    // what counts, not a stored record.
    EXPECT_EQ(Get("p=" + id + "&s=50&at").status, 200);
}

TEST_F(ScoreServerTest, RanksAndTopPercentagesOfManyPlayersWithTies) {
    StartServer();
    struct Row {
        std::int64_t score;
        std::int64_t rank;
        std::int64_t top;  // of 8 players
    };
    // The rank is one more than the number of strictly better players, so ties share it: after one
    // 900 and three 500s, 200 is at rank 5. The percentage is rank / 8 rounded up: 1 of 8 is 12.5
    // %, so 13, and 5 of 8 is 62.5 %, so 63.
    const Row rows[] = {{900, 1, 13}, {500, 2, 25}, {500, 2, 25}, {500, 2, 25},
                        {200, 5, 63}, {0, 6, 75},   {0, 6, 75},   {0, 6, 75}};
    std::vector<std::string> ids;
    // All players are stored before the first standing is asked for, because each new one changes
    // the percentages of the others.
    for (const Row& row : rows) ids.push_back(NewPlayer(row.score));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE("score " + std::to_string(rows[i].score));
        Answer standing = Get("p=" + ids[i] + "&at");
        ASSERT_EQ(standing.status, 200);
        const Json expected = {{"r", rows[i].rank}, {"t", rows[i].top}};
        EXPECT_EQ(standing.body["m"], expected);
        EXPECT_EQ(standing.body["a"], expected);
    }
}

TEST_F(ScoreServerTest, TopPercentageRoundsUpOverAThousandPlayers) {
    StartServer();
    // Filled straight into Redis: a thousand requests would only slow the test down.
    for (int i = 0; i < 999; ++i)
        redis_->Command({"ZADD", "zelto:{alltime}", std::to_string(i), "seeded" + std::to_string(i)});
    // The seeded scores run from 0 to 998, so the players added from here on rank above them all.
    // The first makes 1,000 players, and rank 1 is 0.1 %, rounded up to 1. Only the all-time board
    // was seeded, so only "a" is compared.
    const std::string best = NewPlayer(5000);
    EXPECT_EQ(Get("p=" + best + "&at").body["a"], Json::parse(R"({"r":1,"t":1})"));
    const std::string second = NewPlayer(4000);
    EXPECT_EQ(Get("p=" + second + "&at").body["a"], Json::parse(R"({"r":2,"t":1})"));
    const std::string eleventh = [&] {
        // These eight share rank 3; with the two above them, ten players are better than the 2000,
        // which puts it at rank 11.
        for (int i = 0; i < 8; ++i) NewPlayer(3000);
        return NewPlayer(2000);
    }();
    // 1,010 players: rank 11 is 1.09 %, so the top 2 %.
    EXPECT_EQ(Get("p=" + eleventh + "&at").body["a"], Json::parse(R"({"r":11,"t":2})"));
}

TEST_F(ScoreServerTest, ALowerScoreKeepsTheHigherBest) {
    StartServer();
    const std::string rival = NewPlayer(300);
    const std::string id = NewPlayer(500);
    // Had 100 replaced the 500, the rival's 300 would now be ahead and the rank would be 2.
    Answer lower = Get("p=" + id + "&s=100&at");
    ASSERT_EQ(lower.status, 200);
    EXPECT_EQ(lower.body["m"]["r"], 1);
    EXPECT_EQ(lower.body["a"]["r"], 1);
    // 400 still ranks below the kept 500, and 600 then passes it.
    EXPECT_EQ(Get("p=" + rival + "&s=400&at").body["a"]["r"], 2);
    EXPECT_EQ(Get("p=" + rival + "&s=600&at").body["a"]["r"], 1);
}

TEST_F(ScoreServerTest, ANewMonthStartsAnEmptyBoardAndTheOldOneExpiresWeeksLater) {
    StartServer();
    // The last second of December and the first of January, in UTC: one second apart, but on
    // different month boards.
    SetNow(Utc(2026, 12, 31, 23, 59, 59));
    const std::string december = NewPlayer(900);
    SetNow(Utc(2027, 1, 1, 0, 0, 0));
    const std::string january = NewPlayer(100);
    Answer second = Get("p=" + january + "&at");
    EXPECT_EQ(second.body["m"], Json::parse(R"({"r":1,"t":100})")) << "December's scores do not count in January";
    // The all-time board spans both months: 100 comes after December's 900, and rank 2 of 2 is the
    // top 100 %.
    EXPECT_EQ(second.body["a"], Json::parse(R"({"r":2,"t":100})"));
    Answer first = Get("p=" + december + "&at");
    EXPECT_FALSE(first.body.contains("m")) << "no score this month yet";
    EXPECT_EQ(first.body["a"]["r"], 1);

    // EXPIRETIME gives the expiry in Unix seconds, or -1 for a key that has none, as is expected
    // of the all-time board.
    const auto expiresAt = [](const char* board) { return redis_->Command({"EXPIRETIME", board})->integer; };
    const auto seconds = [](system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    };
    // 56 days after the month's end: 1 January plus 56 days is 26 February, and for January's
    // board 1 February plus 56 days is 29 March.
    EXPECT_EQ(expiresAt("zelto:{month:2026-12}"), seconds(Utc(2027, 2, 26, 0)));
    EXPECT_EQ(expiresAt("zelto:{month:2027-01}"), seconds(Utc(2027, 3, 29, 0)));
    EXPECT_EQ(expiresAt("zelto:{alltime}"), -1);
}

TEST_F(ScoreServerTest, BadRequestsAreRefusedAndStoreNothing) {
    StartServer();
    struct BadCase {
        std::string query;
        int status;
    };
    // The id is genuine, so the refusals below are due to the query and not to the id; the flush
    // removes what issuing it stored.
    const std::string id = [&] {
        std::string issued = NewPlayer(1);
        redis_->Command({"FLUSHALL"});
        return issued;
    }();
    // In the last row the padding alone is as long as the longest target allowed. An unknown key
    // is otherwise ignored, so the length is what gets it refused.
    const BadCase cases[] = {
        {"p=" + id + "&s=-1", 400},
        {"p=" + id + "&s=100000001", 400},
        {"p=" + id + "&s=12ab", 400},
        {"p=" + id + "&s=", 400},
        {"p=" + id + "&s=1&s=2", 400},
        {"p=&p=" + id + "&s=3", 400},
        {"s=3&at", 400},
        {"p=" + id + "&s=5&pad=" + std::string(ScoreServer::kMaxTargetLength, 'x'), 414},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(Get(c.query).status, c.status);
    }
    httplib::Client client("127.0.0.1", server_->port());
    // The query string is valid on its own, so for GET the body is the reason for the refusal. The
    // exact status is left open, as long as it is an error.
    for (const char* method : {"GET", "POST"}) {
        httplib::Request withBody;
        withBody.method = method;
        withBody.path = std::string(ScoreServer::kPath) + "?p=" + id + "&s=5";
        withBody.body = "s=5";
        withBody.set_header("Content-Type", "application/x-www-form-urlencoded");
        httplib::Result result = client.send(withBody);
        ASSERT_TRUE(result) << method;
        EXPECT_GE(result->status, 400) << method;
    }
    EXPECT_EQ(client.Get("/zelto/other.php?p=" + id + "&s=5")->status, 404);
    EXPECT_EQ(KeysStored(), 0);
    // Nine digits with leading zeros are accepted and shows that the id was good all along.
    EXPECT_EQ(Get("p=" + id + "&s=000000007").status, 200) << "the same id in a good query";
}

TEST_F(ScoreServerTest, RateLimitsNewIdsAndSubmissionsPerAddress) {
    StartServer([](ServerSettings& s) {
        s.limits = {.newIds = 2, .submissions = 3, .windowSeconds = 60};
        s.trustedProxies = {"127.0.0.1"};
    });
    const httplib::Headers player{{"X-Forwarded-For", "203.0.113.5"}};
    const httplib::Headers neighbour{{"X-Forwarded-For", "203.0.113.6"}};
    EXPECT_EQ(Get("p=&s=0&at", player).status, 200);
    const std::string id = Get("p=&s=0&at", player).body.value("p", "");
    // The third new id from one address within the window exceeds the limit of two; the neighbour
    // below has a count of their own.
    EXPECT_EQ(Get("p=&s=0&at", player).status, 429);
    EXPECT_EQ(redis_->Command({"ZCARD", "zelto:{alltime}"})->integer, 2) << "the refused player is stored nowhere";
    EXPECT_EQ(Get("p=&s=0&at", neighbour).status, 200);

    // The new-id requests carried a score too, yet three submissions still pass, so those requests
    // did not use up this limit.
    for (int score = 1; score <= 3; ++score)
        EXPECT_EQ(Get("p=" + id + "&s=" + std::to_string(score), player).status, 200);
    EXPECT_EQ(Get("p=" + id + "&s=999&at", player).status, 429);
    Answer standing = Get("p=" + id + "&at", player);
    EXPECT_EQ(standing.status, 200) << "asking for the standing is not limited";
    // The refused 999 was not stored. The 3 was sent without "at" and is on the all-time board all
    // the same: "at" only asks for that standing.
    EXPECT_EQ(redis_->Command({"ZSCORE", "zelto:{alltime}", id})->str, std::string("3"));

    // The next window starts afresh.
    now_ += 60;
    EXPECT_EQ(Get("p=" + id + "&s=999&at", player).status, 200);
}

TEST_F(ScoreServerTest, TheForwardingHeaderOfAnUntrustedPeerIsIgnored) {
    StartServer([](ServerSettings& s) { s.limits = {.newIds = 1, .submissions = 1, .windowSeconds = 60}; });
    EXPECT_EQ(Get("p=&s=0", {{"X-Forwarded-For", "203.0.113.5"}}).status, 200);
    EXPECT_EQ(Get("p=&s=0", {{"X-Forwarded-For", "203.0.113.6"}}).status, 429);
}

TEST_F(ScoreServerTest, ARemovedPlayerLeavesEveryKeptBoard) {
    // Set before the first scores, so that they land on November's board as well as the all-time
    // one; the scores sent after the next SetNow add December's.
    SetNow(Utc(2026, 11, 20));
    StartServer();
    const std::string cheater = NewPlayer(99'999'999);
    const std::string honest = NewPlayer(500);
    SetNow(Utc(2026, 12, 18));
    ASSERT_EQ(Get("p=" + cheater + "&s=99999999").status, 200);
    ASSERT_EQ(Get("p=" + honest + "&s=400").status, 200);
    StopServer();

    ServerSettings settings;
    settings.redis.port = redis_->port();
    settings.secrets = {"test-secret-0123456789"};
    settings.clock = [] { return Utc(2026, 12, 18); };
    // This server is never bound or served: RemovePlayer works on Redis directly and returns the
    // number of boards the player was taken from.
    ScoreServer admin(settings);
    EXPECT_EQ(admin.RemovePlayer(cheater), 3) << "the all-time board, December's and November's";
    EXPECT_EQ(admin.RemovePlayer(cheater), 0) << "already gone";

    StartServer();
    Answer standing = Get("p=" + honest + "&at");
    // With the cheater gone the honest player is first of one on both boards, with 400 for
    // December and 500 for all time.
    EXPECT_EQ(standing.body["m"], Json::parse(R"({"r":1,"t":100})"));
    EXPECT_EQ(standing.body["a"], Json::parse(R"({"r":1,"t":100})"));
    for (const char* board : {"zelto:{alltime}", "zelto:{month:2026-11}", "zelto:{month:2026-12}"})
        EXPECT_EQ(redis_->Command({"ZSCORE", board, cheater})->type, REDIS_REPLY_NIL) << board;
}

TEST_F(ScoreServerTest, RedisStoppedAnswers503FastAndRecoversWhenItIsBack) {
    StartServer();
    const std::string id = NewPlayer(70);
    redis_->Stop();
    // One query asks for a known player's standing and the other for a new id, so both a read and
    // a write meet the stopped Redis.
    for (const std::string& query : {"p=" + id + "&at", std::string("p=&s=0&at")}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Get(query).status, 503);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    redis_->Start();
    // Redis comes back empty, as it saves nothing to disk. The id stays valid because it is
    // signed, and the 80 sent here puts the player on a new board as the only one.
    Answer back = Get("p=" + id + "&s=80&at");
    EXPECT_EQ(back.status, 200);
    EXPECT_EQ(back.body["a"], Json::parse(R"({"r":1,"t":100})"));
}
}  // namespace
