#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CurlHttpClient.h"
#include "Http.h"
#include "Json.h"
#include "Trace.h"
#include "platform/HttpTestServer.h"
#include "HttpEngine.h"
#include "TraceEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
using Options = HttpTestServer::Options;

// Polls as the frame loop would, until the request is finished or `seconds` of real time pass.
void PollUntilDone(HttpClient& client, const HttpRequest& request, double seconds = 10) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!request.done() && Clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

HttpLimits ClientQuickLimits() {
    HttpLimits limits;
    limits.connectTimeoutSeconds = 2;
    limits.totalTimeoutSeconds = 2;
    limits.maxBodyBytes = 1024;
    return limits;
}

struct Outcome {
    bool ok;
    long status;
    std::string errorPart;  // a piece of the expected error text; empty: any error
    std::string body;       // the expected body of a successful request
};

struct ServerCase {
    const char* name;
    HttpTestServer::Options server;
    Outcome expected;
};

TEST(CurlHttpClient, AnswersOfLoopbackServers) {
    const ServerCase cases[] = {
        {"plain answer", Options::Answering({R"({"p":"abc"})"}), {true, 200, "", R"({"p":"abc"})"}},
        {"empty answer", Options::Answering({""}), {true, 200, "", ""}},
        {"server error", Options::Answering({"oops"}, 500), {false, 500, "HTTP 500", ""}},
        {"not found", Options::Answering({}, 404), {false, 404, "HTTP 404", ""}},
        {"redirect is not followed", Options::InMode("redirect"), {false, 302, "HTTP 302", ""}},
        {"redirect with a body", Options::Answering({"{}"}, 301), {false, 301, "HTTP 301", ""}},
        {"body at the limit", Options::WithBodySize(1024), {true, 200, "", std::string(1024, 'x')}},
        {"body over the limit", Options::WithBodySize(1025), {false, 200, "larger than 1024 bytes", ""}},
        {"body far over the limit", Options::WithBodySize(200000), {false, 200, "larger than 1024 bytes", ""}},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server(c.server);
        ASSERT_TRUE(server.started()) << server.error();
        auto client = MakeCurlHttpClient(ClientQuickLimits());
        auto request = client->Get(server.baseUrl() + "/zelto/set_score.php?p=ab12&s=57&at");
        PollUntilDone(*client, *request);

        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->error().empty(), c.expected.ok) << request->error();
        EXPECT_EQ(request->status(), c.expected.status);
        if (c.expected.ok) {
            EXPECT_EQ(request->body(), c.expected.body);
        }
        EXPECT_NE(request->error().find(c.expected.errorPart), std::string::npos) << request->error();
        EXPECT_EQ(server.requests(), std::vector<std::string>{"/zelto/set_score.php?p=ab12&s=57&at"});
    }
}

TEST(CurlHttpClient, ServersThatNeverFinishAreCutOffByTheTimeLimit) {
    for (const char* mode : {"hang", "slow"}) {
        SCOPED_TRACE(mode);
        HttpTestServer server(Options::InMode(mode));
        ASSERT_TRUE(server.started()) << server.error();
        HttpLimits limits = ClientQuickLimits();
        limits.totalTimeoutSeconds = 1;
        auto client = MakeCurlHttpClient(limits);
        const auto start = Clock::now();
        auto request = client->Get(server.baseUrl() + "/x");
        PollUntilDone(*client, *request);

        ASSERT_TRUE(request->done());
        EXPECT_FALSE(request->error().empty());
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST(CurlHttpClient, RequestsThatCannotBeMadeFail) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x";
    for (const std::string& url : {refused, std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x"),
                                   std::string("not a url")}) {
        SCOPED_TRACE(url);
        auto client = MakeCurlHttpClient(ClientQuickLimits());
        auto request = client->Get(url);
        PollUntilDone(*client, *request);
        ASSERT_TRUE(request->done());
        EXPECT_FALSE(request->error().empty());
        EXPECT_TRUE(request->body().empty());
    }
}

// The shipped score address is a placeholder: it fails with a reason a newcomer can read, without
// a name lookup, and, like any failure, no sooner than the next poll.
TEST(CurlHttpClient, PlaceholderAddressesAreRefusedWithoutALookup) {
    for (const char* url : {"https://scores.zelto.invalid/zelto/set_score.php?p=", "http://Example.INVALID:8080/x",
                            "http://player:secret@scores.zelto.invalid/x"}) {
        SCOPED_TRACE(url);
        auto client = MakeCurlHttpClient(ClientQuickLimits());
        auto request = client->Get(url);
        EXPECT_FALSE(request->done());
        client->Poll();
        ASSERT_TRUE(request->done());
        EXPECT_NE(request->error().find("placeholder address"), std::string::npos) << request->error();
    }
    // Only the reserved name itself: a host that merely contains it is asked for.
    HttpTestServer server(Options::Answering({"{}"}));
    ASSERT_TRUE(server.started()) << server.error();
    auto client = MakeCurlHttpClient(ClientQuickLimits());
    auto request = client->Get(server.baseUrl() + "/invalid?h=x.invalid");
    PollUntilDone(*client, *request);
    EXPECT_EQ(request->error(), "");
}

TEST(CurlHttpClient, HttpsNeedsATrustedCertificateForTheHost) {
    struct Case {
        const char* name;
        const char* certificateName;
        bool trustIt;
        bool ok;
    };
    const Case cases[] = {
        {"self-signed, not trusted", "IP:127.0.0.1", false, false},
        {"trusted, for this host", "IP:127.0.0.1", true, true},
        {"trusted, for another host", "DNS:elsewhere.invalid", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options = Options::Answering({"{}"});
        options.tlsName = c.certificateName;
        HttpTestServer server(options);
        ASSERT_TRUE(server.started()) << server.error();
        HttpLimits limits = ClientQuickLimits();
        if (c.trustIt) limits.caBundle = server.certificatePath();
        auto client = MakeCurlHttpClient(limits);
        auto request = client->Get(server.baseUrl() + "/zelto/set_score.php?p=");
        PollUntilDone(*client, *request);

        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->error().empty(), c.ok) << request->error();
        EXPECT_EQ(request->body(), c.ok ? "{}" : "");
        // A refused certificate ends the connection before any request is sent.
        EXPECT_EQ(server.requests().size(), c.ok ? 1u : 0u);
    }
}

TEST(CurlHttpClient, DestroyingTheClientCancelsTransfersInFlight) {
    HttpTestServer server(Options::InMode("hang"));
    ASSERT_TRUE(server.started()) << server.error();
    auto client = MakeCurlHttpClient(ClientQuickLimits());
    auto request = client->Get(server.baseUrl() + "/x");
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (server.requests().empty() && Clock::now() < deadline) {
        client->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(request->done());
    client.reset();
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->error().empty());
}

// A window's client opens the network stack only once the first frame is on screen: what was asked
// before waits for it, and leaves as soon as it is open.
TEST(CurlHttpClient, AfterTheFirstFrameRequestsWaitForTheNetworkToOpen) {
    HttpTestServer server(Options::Answering({"[2]"}));
    ASSERT_TRUE(server.started()) << server.error();
    auto client = MakeCurlHttpClient(ClientQuickLimits(), NetworkStart::AfterFirstFrame);
    auto early = client->Get(server.baseUrl() + "/early");
    auto placeholder = client->Get("https://scores.zelto.invalid/x");
    PollUntilDone(*client, *early, 0.3);
    EXPECT_FALSE(early->done());
    EXPECT_TRUE(server.requests().empty());
    // The placeholder needs no network: it is refused at its usual poll.
    ASSERT_TRUE(placeholder->done());
    EXPECT_NE(placeholder->error().find("placeholder address"), std::string::npos) << placeholder->error();

    client->FirstFramePresented();
    PollUntilDone(*client, *early);
    ASSERT_TRUE(early->done());
    EXPECT_EQ(early->body(), "[2]") << early->error();
    auto later = client->Get(server.baseUrl() + "/later");
    PollUntilDone(*client, *later);
    EXPECT_EQ(later->body(), "[2]") << later->error();
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/early", "/later"}));
}

// The network library is opened for the first request that needs it: none before the first frame is
// shown, and never for the placeholder address (a library that cannot be opened says so once opened).
TEST(CurlHttpClient, TheNetworkLibraryIsOpenedOnlyForARequestThatNeedsIt) {
    auto client = MakeCurlHttpClient(ClientQuickLimits(), NetworkStart::AfterFirstFrame, "libzelto-no-such-network.so.1");
    ::testing::internal::CaptureStderr();
    auto placeholder = client->Get("https://scores.zelto.invalid/x");
    client->FirstFramePresented();
    auto unplaced = MakeCurlHttpClient(ClientQuickLimits(), NetworkStart::AfterFirstFrame, "libzelto-no-such-network.so.1");
    auto early = unplaced->Get("http://127.0.0.1:9/early");
    for (int frame = 0; frame < 50; ++frame) {
        client->Poll();
        unplaced->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    ASSERT_TRUE(placeholder->done());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing opened the library yet";
    EXPECT_FALSE(early->done());

    ::testing::internal::CaptureStderr();
    auto needed = client->Get("http://127.0.0.1:9/x");
    PollUntilDone(*client, *needed);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot be used"), std::string::npos);
    EXPECT_EQ(needed->error(), "HTTP client unavailable");
}

// A network library that is missing or is not libcurl fails every request as an unreachable server
// does, with one log line, whether the request came before the library was looked for or after.
TEST(CurlHttpClient, WithoutItsLibraryEveryRequestFailsAfterOneLogLine) {
    const struct {
        const char* library;
        const char* says;
    } cases[] = {
        {"libzelto-no-such-network.so.1", "libzelto-no-such-network.so.1"},
        {"libz.so.1", "it has no curl_global_init"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        auto client = MakeCurlHttpClient(ClientQuickLimits(), NetworkStart::AfterFirstFrame, c.library);
        auto early = client->Get("http://127.0.0.1:9/early");
        client->FirstFramePresented();
        ::testing::internal::CaptureStderr();
        PollUntilDone(*client, *early);
        auto later = client->Get("http://127.0.0.1:9/later");
        client->Poll();
        const std::string printed = ::testing::internal::GetCapturedStderr();
        for (const auto& request : {early, later}) {
            ASSERT_TRUE(request->done());
            EXPECT_EQ(request->error(), "HTTP client unavailable");
        }
        EXPECT_EQ(printed.rfind(std::string("http: the network library ") + c.library + " cannot be used", 0), 0u)
            << printed;
        EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
}

class HttpFacade : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zelto-trace-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(Trace::Open(dir_ + "/trace.jsonl"));
    }
    void TearDown() override {
        Http::SetClient(nullptr);
        Trace::Close();
        std::filesystem::remove_all(dir_);
    }
    // The trace's events, each without its time stamp.
    std::vector<Json> TraceEvents() {
        Trace::Close();
        std::vector<Json> events;
        std::ifstream file(dir_ + "/trace.jsonl");
        for (std::string line; std::getline(file, line);) {
            Json event = Json::parse(line);
            event.erase("t");
            events.push_back(event);
        }
        return events;
    }
    std::string dir_;
};

TEST_F(HttpFacade, WithoutAClientARequestFailsAtOnce) {
    Http::SetClient(nullptr);
    auto request = Http::Get("http://127.0.0.1:1/x?p=7");
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->error(), "no HTTP client");
    Http::Poll();  // harmless without a client
    EXPECT_EQ(TraceEvents(), (std::vector<Json>{{{"ev", "http"}, {"url", "http://127.0.0.1:1/x?p=7"}},
                                                {{"ev", "http-done"}, {"ok", false}}}));
}

TEST_F(HttpFacade, RequestsGoThroughTheClientAndAreFinishedByPoll) {
    HttpTestServer server(Options::Answering({"[1]"}));
    ASSERT_TRUE(server.started()) << server.error();
    Http::SetClient(MakeCurlHttpClient(ClientQuickLimits()));
    const std::string url = server.baseUrl() + "/zelto/set_score.php?p=q";
    auto request = Http::Get(url);
    EXPECT_FALSE(request->done());  // nothing moves between polls
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!request->done() && Clock::now() < deadline) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->body(), "[1]");
    EXPECT_EQ(TraceEvents(), (std::vector<Json>{{{"ev", "http"}, {"url", url}}, {{"ev", "http-done"}, {"ok", true}}}));
}

TEST(HttpRequest, KeepsItsFirstOutcome) {
    HttpRequest request;
    EXPECT_FALSE(request.done());
    request.Finish(200, "", "first");
    request.Finish(500, "HTTP 500", "second");
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.body(), "first");
}

}  // namespace
