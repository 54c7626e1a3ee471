/*
 * Drives score submission through the scene loop and checks the addresses requested and what the
 * answers leave in memory and in the store. Tests on the fake client finish requests by hand, so
 * they can pin down when a submission goes out; those on the loopback server send real HTTP
 * through curl and read back the queries received. Starting the application sends a first request,
 * frames run until the upload flag drops, and a finished game then sends its score. The session
 * and the store are shared state, so they must be prepared before the application starts.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CurlHttpClient.h"
#include "ScoreTestWorld.h"
#include "platform/HttpTestServer.h"
#include "HttpEngine.h"
#include "PrefsStoreEngine.h"
#include "SettingsEngine.h"

namespace {

// Begins with a slash because it is appended straight to a server address. The loopback server
// reports requests as path and query, so the same constant also opens those expectations.
constexpr const char* kPath = "/zelto/set_score.php";

// Ranks and top percentages as the server last reported them: all time, then monthly.
struct Standing {
    int allTimeRank, allTimeTop, monthlyRank, monthlyTop;
    bool operator==(const Standing&) const = default;
};

// gtest finds this operator through the argument's namespace, so a failed comparison prints
// 12/3/4/5 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Standing& s) {
    return out << s.allTimeRank << "/" << s.allTimeTop << "/" << s.monthlyRank << "/" << s.monthlyTop;
}

// Copies the session's values at the moment of the call. The braces fill by position, so their
// order must match the fields of Standing.
Standing CurrentStanding() {
    return {Session().scores.allTimeRank, Session().scores.allTimeTop, Session().scores.monthlyRank, Session().scores.monthlyTop};
}

// Tells a missing key from a stored empty id, which would both read as empty text otherwise.
std::string StoredPlayerId() { return PrefsStore::HasKey("pid") ? PrefsStore::GetString("pid") : "(none)"; }

using LeaderBoardRequest = ScoreWorld;

TEST_F(LeaderBoardRequest, QueryCarriesTheIdSafelyTheScoreAndTheAllTimeMark) {
    struct Case {
        std::string id;
        int score;
        bool allTime;
        std::string query;
    };
    // A score of -1 leaves s out, while 0 is still sent. The last id shows escaping byte by byte:
    // the two bytes C3 A9 become %C3%A9, and the percent sign in %41 becomes %25, so the server
    // reads back the text %41 and not the letter A.
    const Case cases[] = {
        {"", 0, true, "?p=&s=0&at"},
        {"abc123", -1, true, "?p=abc123&at"},
        {"abc123", 57, false, "?p=abc123&s=57"},
        {"abc123", -1, false, "?p=abc123"},
        {"Az09-._~", 7, true, "?p=Az09-._~&s=7&at"},
        // Nothing in an id can add or change query keys.
        {"a&s=999&at", 5, false, "?p=a%26s%3D999%26at&s=5"},
        {"x y/#?\xC3\xA9%41+", -1, false, "?p=x%20y%2F%23%3F%C3%A9%2541%2B"},
    };
    UseFakeClient();
    LeaderBoardManager& board = StartApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Set directly, so the address can be checked for any id without an answer having to
        // supply it.
        board.player_id = c.id;
        EXPECT_EQ(board.RequestUrl(c.score, c.allTime), std::string(kServer) + kPath + c.query);
    }
}

TEST_F(LeaderBoardRequest, GameOverWaitsInTwoSecondStepsForTheRequestUnderWay) {
    FakeHttpClient& server = UseFakeClient();
    LeaderBoardManager& board = StartApplication();
    RecordFinishedGame(Session().scores, 57);
    // Only the start-up request has gone out; the finished game found the upload flag set and is
    // waiting.
    ASSERT_EQ(server.sent.size(), 1u);
    // With neither an id nor a record stored, the start-up request has an empty p and a score of
    // 0. Once a record exists, s is left out.
    EXPECT_EQ(server.sent[0].url, std::string(kServer) + kPath + "?p=&s=0&at");
    EXPECT_TRUE(board.uploadingData);

    // The waiting submission looked at 2 s and found the start-up request still under way.
    while (Time::time() < 2.5) RunFrames();
    EXPECT_EQ(server.sent.size(), 1u);
    server.sent[0].request->Finish(200, "", R"({"p":"x7"})");
    RunFrames();
    EXPECT_FALSE(board.uploadingData);
    EXPECT_EQ(server.sent.size(), 1u);  // the waiting submission only looks again at 4 s

    ASSERT_TRUE(RunFramesUntil([&] { return server.sent.size() == 2; }));
    // A wait ends on the first frame at or after its due time, so the request may go out slightly
    // late. Two frames of slack still rule out another two-second step.
    EXPECT_GE(server.sent[1].gameTime, 4.0);
    EXPECT_LT(server.sent[1].gameTime, 4.0f + 2 * kFrame);
    // The id x7 arrived after the game ended, so this address shows that the query is built when
    // the request is sent, not when the score is recorded.
    EXPECT_EQ(server.sent[1].url, std::string(kServer) + kPath + "?p=x7&s=57&at");
    EXPECT_TRUE(board.uploadingData);
}

TEST_F(LeaderBoardRequest, OneInstanceSurvivesSceneChangesAndKeepsItsSubmission) {
    FakeHttpClient& server = UseFakeClient();
    Session().scores.LoadScores();
    SceneObject& root = SceneManager::active().CreateObject("services");
    // The manager sits on a child object, so surviving the scene change is tested for something
    // other than a scene root.
    LeaderBoardManager& board = SceneManager::active().CreateObject("leaderboard", &root).AddComponent<LeaderBoardManager>();
    EXPECT_EQ(LeaderBoardManager::instance, &board);

    LeaderBoardManager& duplicate = CreateLeaderBoard();
    // Taken now so that the object's disappearance can be checked after the scene change, when the
    // plain reference may no longer be used.
    const Ref<SceneObject> duplicateObject = duplicate.gameObject().ref();
    EXPECT_TRUE(duplicate.destroyed());
    EXPECT_EQ(LeaderBoardManager::instance, &board);
    EXPECT_EQ(server.sent.size(), 1u);  // the duplicate sent nothing

    // Status 0 with an error text plays a transfer that got no HTTP answer. It also frees the
    // upload flag, which lets the next game over send at once.
    server.sent[0].request->Finish(0, "offline", "");
    ASSERT_TRUE(FinishUpload(board));
    RecordFinishedGame(Session().scores, 95);
    // No frame has run since the game was recorded: with nothing under way, the submission skips
    // the two-second wait.
    ASSERT_EQ(server.sent.size(), 2u);

    SceneManager::LoadScene("second");
    RunFrames(3);
    // Proves that the second scene is really active; otherwise the survival checks below would
    // pass without a scene change.
    ASSERT_EQ(SceneHost::activeSceneIndex(), 1);
    EXPECT_FALSE(duplicateObject);
    EXPECT_EQ(LeaderBoardManager::instance, &board);
    EXPECT_FALSE(board.destroyed());

    // The answer to a game over arrives in the next scene and is still taken.
    server.sent[1].request->Finish(200, "", R"({"m":{"r":3,"t":4}})");
    ASSERT_TRUE(FinishUpload(board));
    EXPECT_EQ(Session().scores.monthlyRank, 3);
    EXPECT_EQ(StoredScores(), R"({"alltime":"95","daily":{"score":"95","date":"2026-12-18"},)"
                              R"("weekly":{"score":"95","date":"51"},"monthly":{"score":"95","date":"12","rank":"3","top":"4"}})");
}

// The submission against a real server on the loopback interface.
class LeaderBoardServer : public ScoreWorld {
protected:
    // Two seconds keep the case of a silent server short, and 1024 bytes is small enough for the
    // padded answer to exceed.
    static HttpLimits QuickLimits() {
        HttpLimits limits;
        limits.connectTimeoutSeconds = 2;
        limits.totalTimeoutSeconds = 2;
        limits.maxBodyBytes = 1024;
        return limits;
    }

    // Returns void because ASSERT_TRUE requires it. A server that failed to start ends the
    // function before the client is pointed at it.
    void Serve(HttpTestServer::Options options) {
        server_ = std::make_unique<HttpTestServer>(std::move(options));
        ASSERT_TRUE(server_->started()) << server_->error();
        UseServerAt(server_->baseUrl());
    }

    // Must run before the application starts, because starting it sends the first request. Static
    // and free of server_, so it can also name an address where nobody listens.
    static void UseServerAt(const std::string& baseUrl) {
        Settings::SetScoreServer(baseUrl);
        Http::SetClient(MakeCurlHttpClient(QuickLimits()));
    }

    // The path and query of every request the server saw.
    std::vector<std::string> Queries() const { return server_ ? server_->requests() : std::vector<std::string>{}; }

    // Belongs to the fixture, so it keeps listening, and keeps its list of requests, while a test
    // shuts the scenes down and starts again.
    std::unique_ptr<HttpTestServer> server_;
};

TEST_F(LeaderBoardServer, FirstLaunchLaterLaunchAndGameOver) {
    Serve(HttpTestServer::Options::Answering({R"({"p":"x7","a":{"r":12,"t":3},"m":{"r":4,"t":5}})", "{}"}));
    LeaderBoardManager& first = StartApplication();
    ASSERT_TRUE(FinishUpload(first));
    EXPECT_EQ(Queries(), std::vector<std::string>{std::string(kPath) + "?p=&s=0&at"});
    EXPECT_EQ(first.player_id, "x7");
    EXPECT_EQ(StoredPlayerId(), "x7");
    // The answer gave the ranks as JSON numbers; the record holds them as texts.
    EXPECT_EQ(StoredScores(), R"({"alltime":{"rank":"12","top":"3"},"monthly":{"rank":"4","top":"5"}})");
    EXPECT_EQ(CurrentStanding(), (Standing{12, 3, 4, 5}));

    // A new process: the id and the record are found in the store.
    SceneHost::Shutdown();
    // The session is emptied before the store is opened again from its directory, so the standing
    // seen below has to come from the disk and not from leftover memory.
    StartFreshSession();
    PrefsStore::Open(data_.path().string());
    StartScenes({"first"});
    LeaderBoardManager& later = StartApplication();
    EXPECT_EQ(CurrentStanding(), (Standing{12, 3, 4, 5}));  // loaded while the request is under way
    ASSERT_TRUE(FinishUpload(later));
    RecordFinishedGame(Session().scores, 95);
    ASSERT_TRUE(FinishUpload(later));
    EXPECT_EQ(Queries(), (std::vector<std::string>{std::string(kPath) + "?p=&s=0&at", std::string(kPath) + "?p=x7&at",
                                                   std::string(kPath) + "?p=x7&s=95&at"}));
}

TEST_F(LeaderBoardServer, GameOverDuringTheStartUpRequestIsSentWithTheNewId) {
    Serve(HttpTestServer::Options::Answering({R"({"p":"x7"})", R"({"m":{"r":1,"t":"1"}})"}));
    LeaderBoardManager& board = StartApplication();
    RecordFinishedGame(Session().scores, 57);
    // Both conditions are needed. The count reaches 2 as soon as the server has the second
    // request, before its answer is taken, and the flag alone also drops between the two requests.
    ASSERT_TRUE(RunFramesUntil([&] { return Queries().size() == 2 && !board.uploadingData; }));
    EXPECT_EQ(Queries(), (std::vector<std::string>{std::string(kPath) + "?p=&s=0&at", std::string(kPath) + "?p=x7&s=57&at"}));
    // Each answer read the record afresh, so the bests written in between were kept.
    EXPECT_EQ(StoredScores(), R"({"alltime":"57","daily":{"score":"57","date":"2026-12-18"},"weekly":{"score":"57","date":"51"},)"
                              R"("monthly":{"score":"57","date":"12","rank":"1","top":"1"}})");
    // Neither answer has an "a" member, so the all-time pair stays 0 while the month takes 1 and
    // 1, the latter sent as text.
    EXPECT_EQ(CurrentStanding(), (Standing{0, 0, 1, 1}));
}

struct AnswerCase {
    const char* name;
    std::optional<std::string> storedId;
    // An absent record and "{}" differ: without a record the start-up request sends s=0, with "{}"
    // it sends no score.
    std::optional<std::string> storedScores;
    std::optional<HttpTestServer::Options> server;  // none: nobody listens
    std::string query;                              // of the start-up request
    std::string idAfter;                            // "(none)": no "pid"
    std::string scoresAfter;                        // "(none)": no record
    Standing standingAfter;
};

using Options = HttpTestServer::Options;

// Ranks that the record already holds, so that a failure can be seen to leave them alone.
constexpr const char* kRanked = R"({"alltime":{"rank":"12","top":"3"},"monthly":{"rank":"4","top":"2"}})";
// Has to match kRanked, which is loaded at start-up and should still stand after a failed request.
constexpr Standing kRankedStanding{12, 3, 4, 2};
// Well-formed JSON whose 1100 padding characters exceed the 1024-byte limit, so size is the only
// ground for refusing it. Its rank of 1 would show if it were taken.
const std::string kPaddedAnswer = R"({"a":{"r":1,"t":1},"pad":")" + std::string(1100, 'x') + "\"}";

Options Hanging() { return Options::InMode("hang"); }

const std::string kLongestId(64, 'q');
const std::string kTooLongId(65, 'q');
// Adds a monthly standing to the id, so a row can show that refusing the id does not discard the
// ranks sent with it.
Options AnsweringId(const std::string& id) { return Options::Answering({R"({"p":")" + id + R"(","m":{"r":3,"t":9}})"}); }

// Built from the strings above during static initialisation, which follows declaration order
// within a file, so they must stay above it. Among the conversions, "1.9" is cut to 1, "abc"
// counts as 0, and a null rank writes no key. An all-time best stored as plain text has no place
// for ranks, so 5 and 6 reach only the session.
const AnswerCase kAnswers[] = {
    {"NumbersAsTextsAndANumericId", std::nullopt, std::nullopt, Options::Answering({R"({"p":12345,"a":{"r":"7","t":"1.9"}})"}),
     "?p=&s=0&at", "12345", R"({"alltime":{"rank":"7","top":"1"}})", {7, 1, 0, 0}},
    {"DifferingIdIsIgnored", "abc", "{}", Options::Answering({R"({"p":"zzz","m":{"r":2,"t":"40"}})"}), "?p=abc&at", "abc",
     R"({"monthly":{"rank":"2","top":"40"}})", {0, 0, 2, 40}},
    {"NoStandingStillLeavesARecord", std::nullopt, std::nullopt, Options::Answering({"{}"}), "?p=&s=0&at", "(none)", "{}",
     {0, 0, 0, 0}},
    {"AnswerWithoutAllTimeKeepsItsRanks", "abc", kRanked, Options::Answering({R"({"m":{"r":9,"t":8}})"}), "?p=abc&at",
     "abc", R"({"alltime":{"rank":"12","top":"3"},"monthly":{"rank":"9","top":"8"}})", {12, 3, 9, 8}},
    {"PlainAllTimeBestKeepsTheAllTimeStandingInMemory", "abc",
     R"({"alltime":"90","monthly":{"score":"60","date":"12"}})",
     Options::Answering({R"({"a":{"r":5,"t":6},"m":{"r":7,"t":8}})"}), "?p=abc&at", "abc",
     R"({"alltime":"90","monthly":{"score":"60","date":"12","rank":"7","top":"8"}})", {5, 6, 7, 8}},
    // Ids go into every address: one longer than 64 characters is taken as no id at all.
    {"IdOf64Characters", std::nullopt, "{}", AnsweringId(kLongestId), "?p=&at", kLongestId,
     R"({"monthly":{"rank":"3","top":"9"}})", {0, 0, 3, 9}},
    {"IdOver64CharactersIsIgnored", std::nullopt, "{}", AnsweringId(kTooLongId), "?p=&at", "(none)",
     R"({"monthly":{"rank":"3","top":"9"}})", {0, 0, 3, 9}},
    {"StoredIdOver64CharactersIsNotSent", kTooLongId, "{}", AnsweringId("fresh7"), "?p=&at", "fresh7",
     R"({"monthly":{"rank":"3","top":"9"}})", {0, 0, 3, 9}},
    {"NullAndJunkMembers", std::nullopt, std::nullopt, Options::Answering({R"({"p":null,"a":{"r":null,"t":"abc"},"m":"x"})"}),
     "?p=&s=0&at", "(none)", R"({"alltime":{"top":"0"}})", {0, 0, 0, 0}},
    // Failures leave the id, the record and the ranks as they were.
    {"ServerError", "abc", kRanked, Options::Answering({R"({"p":"new","a":{"r":1,"t":1}})"}, 500), "?p=abc&at", "abc",
     kRanked, kRankedStanding},
    {"RedirectWithAnAnswer", "abc", kRanked, Options::Answering({R"({"p":"new","a":{"r":1,"t":1}})"}, 302),
     "?p=abc&at", "abc", kRanked, kRankedStanding},
    {"NeverAnswers", "abc", kRanked, Hanging(), "?p=abc&at", "abc", kRanked, kRankedStanding},
    {"NobodyListens", "abc", kRanked, std::nullopt, "", "abc", kRanked, kRankedStanding},
    {"EmptyBody", "abc", kRanked, Options::Answering({""}), "?p=abc&at", "abc", kRanked, kRankedStanding},
    {"MalformedBody", std::nullopt, kRanked, Options::Answering({R"({"p":"x7","a":{"r":1)"}), "?p=&at", "(none)", kRanked,
     kRankedStanding},
    {"BodyNotAnObject", "abc", kRanked, Options::Answering({R"([{"a":{"r":1,"t":1}}])"}), "?p=abc&at", "abc", kRanked,
     kRankedStanding},
    {"OversizedBody", "abc", kRanked, Options::Answering({kPaddedAnswer}), "?p=abc&at", "abc", kRanked, kRankedStanding},
    {"FirstLaunchOffline", std::nullopt, std::nullopt, std::nullopt, "", "(none)", "(none)", {0, 0, 0, 0}},
};

// Found by gtest through the namespace; shows the row's name where a failure would otherwise dump
// the struct's bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class LeaderBoardAnswer : public LeaderBoardServer, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LeaderBoardAnswer, IsTakenIntoTheIdTheRanksAndTheRecord) {
    const AnswerCase& c = GetParam();
    if (c.storedId) PrefsStore::SetString("pid", *c.storedId);
    if (c.storedScores) PrefsStore::SetString("scores", *c.storedScores);
    // The id and the record must be in place before the application starts, since the start-up
    // query depends on both.
    PrefsStore::Flush();
    if (c.server)
        Serve(*c.server);
    else
        UseServerAt("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()));

    LeaderBoardManager& board = StartApplication();
    // A request has to be under way, or the unchanged results of the failure rows would prove
    // nothing.
    EXPECT_TRUE(board.uploadingData);
    ASSERT_TRUE(FinishUpload(board));

    if (c.server) {
        // Comparing the whole list also shows that no second request, such as a retry, has reached
        // the server by now.
        EXPECT_EQ(Queries(), std::vector<std::string>{kPath + c.query});
    }
    EXPECT_EQ(StoredPlayerId(), c.idAfter);
    EXPECT_EQ(StoredScores(), c.scoresAfter);
    EXPECT_EQ(CurrentStanding(), c.standingAfter);
    // What was stored is on disk already.
    PrefsStore::Open(data_.path().string());
    EXPECT_EQ(StoredPlayerId(), c.idAfter);
    EXPECT_EQ(StoredScores(), c.scoresAfter);
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, LeaderBoardAnswer, ::testing::ValuesIn(kAnswers),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
