// The HTTP front against clients that no game is: requests that could be read two ways, pipelined
// requests, oversized heads, slow and idle connections, and the forwarding header's lines.

#include <sys/resource.h>

#include "RawConnection.h"
#include "ScoreServerFixture.h"

namespace {
using namespace score_test;
using namespace std::chrono_literals;

class HttpFrontTest : public ScoreServerTest {
protected:
    static std::string Request(const std::string& query, const std::string& headers = "") {
        return "GET " + std::string(ScoreServer::kPath) + "?" + query + " HTTP/1.1\r\nHost: scores\r\n" + headers +
               "\r\n";
    }
    static std::string BestOf(const std::string& id) {
        Reply score = redis_->Command({"ZSCORE", "zelto:{alltime}", id});
        return score && score->str ? score->str : "";
    }
    // The server counts a connection its peer closed until it has read the end of it.
    void WaitUntilNoConnectionIsOpen() const {
        for (int i = 0; i < 50 && server_->openConnections() > 0; ++i) std::this_thread::sleep_for(10ms);
    }
};

TEST_F(HttpFrontTest, ARequestIsReadOneWayAndWhatItCarriesNeverRunsAsARequest) {
    StartServer();
    const std::string id = NewPlayer(10);
    const std::string smuggled = Request("p=" + id + "&s=999&at");
    const std::string path = std::string(ScoreServer::kPath) + "?p=" + id;
    const std::string length = "Content-Length: " + std::to_string(smuggled.size()) + "\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> writes;  // sent one after the other
        int status;
    };
    const Case cases[] = {
        {"a body in the same write", {Request("p=" + id, length) + smuggled}, 413},
        {"a body in a second write", {Request("p=" + id, length), smuggled}, 413},
        {"a chunked body",
         {Request("p=" + id, "Transfer-Encoding: chunked\r\n") + "5\r\nhello\r\n0\r\n\r\n" + smuggled}, 413},
        {"a second Content-Length", {Request("p=" + id, "Content-Length: 0\r\n" + length) + smuggled}, 400},
        {"a body on another path", {"GET /zelto/other.php HTTP/1.1\r\n" + length + "\r\n" + smuggled}, 413},
        {"a body on HEAD", {"HEAD " + path + " HTTP/1.1\r\n" + length + "\r\n" + smuggled}, 413},
        {"bare line feeds", {"GET " + path + " HTTP/1.1\nContent-Length: 0\n\n" + smuggled}, 400},
        {"a space before the colon", {"GET " + path + " HTTP/1.1\r\nContent-Length : 5\r\n\r\n" + smuggled}, 400},
        {"a folded header", {"GET " + path + " HTTP/1.1\r\nX-A: 1\r\n Content-Length: 5\r\n\r\n" + smuggled}, 400},
        {"an unknown version", {"GET " + path + " HTTP/2.0\r\n\r\n" + smuggled}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server_->port());
        // The answer is read only after the last write: a server that closed at once, with the
        // rest unread, would have reset the connection and taken its answer with it.
        for (const std::string& bytes : c.writes) {
            connection.Send(bytes);
            std::this_thread::sleep_for(50ms);
        }
        const std::string received = connection.Receive(1000ms);
        EXPECT_EQ(Statuses(received), std::vector<int>{c.status}) << received;
        EXPECT_NE(received.find("Connection: close"), std::string::npos);
        EXPECT_EQ(received.find("Keep-Alive"), std::string::npos);
        EXPECT_TRUE(connection.ClosedByServer(1000ms));
        EXPECT_EQ(BestOf(id), "10") << "the smuggled score was stored";
    }
}

// A client slow to read: when the server refuses a request with a body and closes, its answers
// still wait in the server's send queue, behind those of the requests before it. Closing with the
// body unread there resets the connection and drops that queue; the answers must go out first.
TEST_F(HttpFrontTest, AnswersReachASlowReaderBeforeTheConnectionCloses) {
    StartServer();
    const std::string id = NewPlayer(10);
    constexpr int kAhead = 60;  // some 8 kB of answers: far more than the client's window
    std::string bytes;
    for (int i = 0; i < kAhead; ++i) bytes += Request("p=" + id + "&at");
    const std::string body(64 * 1024, 'x');
    bytes += Request("p=" + id, "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
    RawConnection connection(server_->port(), 1);
    ASSERT_TRUE(connection.Send(bytes));
    std::this_thread::sleep_for(300ms);  // time for the server to answer all it can, and to close
    const std::string received = connection.Receive(1000ms);
    std::vector<int> expected(kAhead, 200);
    expected.push_back(413);
    EXPECT_EQ(Statuses(received), expected) << received.size() << " bytes received";
    EXPECT_TRUE(connection.ClosedByServer(0ms));
}

TEST_F(HttpFrontTest, PipelinedRequestsAreAnsweredInOrder) {
    StartServer();
    const std::string second = NewPlayer(100);
    const std::string first = NewPlayer(200);
    RawConnection connection(server_->port());
    connection.Send(Request("p=" + second + "&at") + Request("p=" + first + "&at") +
                    "GET /zelto/other.php HTTP/1.1\r\n\r\n" + Request("p=" + first + "&s=50"));
    std::string received;
    for (int i = 0; i < 20 && Statuses(received).size() < 4; ++i) received += connection.Receive(100ms);
    EXPECT_EQ(Statuses(received), (std::vector<int>{200, 200, 404, 200})) << received;
    const std::size_t rankTwo = received.find(R"("a":{"r":2,)");
    const std::size_t rankOne = received.find(R"("a":{"r":1,)");
    ASSERT_NE(rankTwo, std::string::npos) << received;
    ASSERT_NE(rankOne, std::string::npos) << received;
    EXPECT_LT(rankTwo, rankOne) << "the second player's answer comes first, as asked";
    EXPECT_FALSE(connection.ClosedByServer(100ms)) << "kept alive after all of them";
}

TEST_F(HttpFrontTest, AnHttp10ClientIsToldWhetherTheConnectionStays) {
    StartServer();
    const std::string id = NewPlayer(10);
    const std::string request = "GET " + std::string(ScoreServer::kPath) + "?p=" + id + " HTTP/1.0\r\n";
    RawConnection kept(server_->port());
    kept.Send(request + "Connection: keep-alive\r\n\r\n");
    const std::string first = kept.Receive(300ms);
    EXPECT_EQ(Statuses(first), std::vector<int>{200});
    EXPECT_NE(first.find("Connection: keep-alive\r\n"), std::string::npos) << first;
    kept.Send(request + "Connection: keep-alive\r\n\r\n");
    EXPECT_EQ(Statuses(kept.Receive(300ms)), std::vector<int>{200}) << "the same connection again";

    RawConnection closed(server_->port());
    closed.Send(request + "\r\n");
    const std::string answer = closed.Receive(300ms);
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << answer;
    EXPECT_TRUE(closed.ClosedByServer(1000ms));
}

TEST_F(HttpFrontTest, OversizedHeadsAreRefusedAndClosed) {
    StartServer();
    const std::string id = NewPlayer(10);
    std::string manyLines;
    for (std::size_t i = 0; i <= kMaxHeaderLines; ++i) manyLines += "X-Line-" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"too many header lines", Request("p=" + id, manyLines), 431},
        {"one header too long", Request("p=" + id, "X-Pad: " + std::string(kMaxHeadBytes, 'x') + "\r\n"), 431},
        {"a head without an end", "GET " + std::string(ScoreServer::kPath) + " HTTP/1.1\r\n" +
                                      std::string(kMaxHeadBytes, 'x'), 431},
        {"a target too long", Request("p=" + id + "&pad=" + std::string(kMaxTargetLength, 'x')), 414},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server_->port());
        connection.Send(c.bytes);
        const std::string received = connection.Receive(1000ms);
        EXPECT_EQ(Statuses(received), std::vector<int>{c.status}) << received;
        EXPECT_TRUE(connection.ClosedByServer(1000ms));
    }
    // Just under the bounds is still a request.
    std::string fewerLines;
    for (std::size_t i = 1; i < kMaxHeaderLines; ++i) fewerLines += "X-Line-" + std::to_string(i) + ": 1\r\n";
    RawConnection connection(server_->port());
    connection.Send(Request("p=" + id, fewerLines));
    EXPECT_EQ(Statuses(connection.Receive(1000ms)), std::vector<int>{200});
}

// Real requests are answered at their usual pace while many connections trickle their heads in,
// and those connections are closed once their request has taken too long.
TEST_F(HttpFrontTest, SlowClientsNeitherStallOthersNorStayForever) {
    StartServer([](ServerSettings& s) {
        s.threads = 1;
        s.front.requestTimeout = 1500ms;
    });
    const std::string id = NewPlayer(10);
    constexpr int kSlow = 200;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_->port()));
        slow.back()->Send("GET " + std::string(ScoreServer::kPath) + "?p=" + id + " HTTP/1.1\r\n");
    }
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration slowest{};
    int line = 0;
    while (std::chrono::steady_clock::now() - start < 1000ms) {
        for (auto& connection : slow) connection->Send("X-Slow-" + std::to_string(line) + ": 1\r\n");
        ++line;
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(Get("p=" + id + "&at").status, 200);
        slowest = std::max(slowest, std::chrono::steady_clock::now() - asked);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_LT(slowest, 250ms) << "a real request waited behind the slow ones";
    EXPECT_GE(server_->openConnections(), kSlow);
    int closed = 0;
    for (auto& connection : slow) closed += connection->ClosedByServer(2000ms);
    EXPECT_EQ(closed, kSlow) << "past the request time-out every slow connection is closed";
    WaitUntilNoConnectionIsOpen();
    EXPECT_EQ(server_->openConnections(), 0);
}

// The idle time-out is long enough that a machine busy with other tests still closes the surplus
// connection, and answers on a held one, well before any connection has idled out.
TEST_F(HttpFrontTest, IdleAndSurplusConnectionsAreClosed) {
    StartServer([](ServerSettings& s) {
        s.front.idleTimeout = 1500ms;
        s.front.maxConnections = 3;
    });
    const std::string id = NewPlayer(10);
    // The new player's own connection must not count against the limit of three.
    WaitUntilNoConnectionIsOpen();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(server_->port()));
    RawConnection surplus(server_->port());
    EXPECT_TRUE(surplus.ClosedByServer(700ms)) << "a fourth connection past the limit of three";
    surplus.Send(Request("p=" + id));
    EXPECT_TRUE(Statuses(surplus.Receive(100ms)).empty());

    // A connection that answered a request and then idles is closed too.
    held[0]->Send(Request("p=" + id));
    EXPECT_EQ(Statuses(held[0]->Receive(500ms)), std::vector<int>{200});
    for (auto& connection : held) EXPECT_TRUE(connection->ClosedByServer(3000ms));
    WaitUntilNoConnectionIsOpen();
    RawConnection after(server_->port());
    after.Send(Request("p=" + id));
    EXPECT_EQ(Statuses(after.Receive(500ms)), std::vector<int>{200}) << "room again once they are gone";
}

// A proxy that appends its own X-Forwarded-For line below the client's: the last line's address
// is the one the proxy saw, whatever the client wrote in its own line.
TEST_F(HttpFrontTest, EveryForwardingLineIsReadAsOneList) {
    StartServer([](ServerSettings& s) {
        s.limits = {.newIds = 1, .submissions = 10, .windowSeconds = 60};
        s.trustedProxies = {"127.0.0.1"};
    });
    for (const char* forged : {"192.0.2.1", "192.0.2.2"}) {
        RawConnection connection(server_->port());
        connection.Send(Request("p=&s=0", "X-Forwarded-For: " + std::string(forged) +
                                              "\r\nX-Forwarded-For: 198.51.100.7\r\n"));
        const int expected = forged[8] == '1' ? 200 : 429;
        EXPECT_EQ(Statuses(connection.Receive(300ms)), std::vector<int>{expected}) << forged;
    }
}
}  // namespace
