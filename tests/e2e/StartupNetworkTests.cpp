// A window's first frame does not wait for the network stack: it opens afterwards, while the boot
// scene shows, and the score request the game makes as it starts still leaves within that scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/Harness.h"
#include "platform/HttpTestServer.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;

// The boot scene's trace up to the scene after it: the answers of score requests, in order.
std::vector<bool> AnswersBeforeTheTitle(const RunResult& run) {
    std::vector<bool> answers;
    for (const Json& event : run.trace) {
        if (!event.is_object()) continue;
        if (event.value("ev", "") == "scene" && event.value("index", -1) == 1) break;
        if (event.value("ev", "") == "http-done") answers.push_back(event.value("ok", false));
    }
    return answers;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}
}  // namespace

TEST(StartupNetwork, TheScoreRequestIsAnsweredWithinTheBootScene) {
    HttpTestServer server(HttpTestServer::Options::Answering({R"({"p":"abc"})"}));
    ASSERT_TRUE(server.started()) << server.error();
    RunFolder folder;
    RunResult run = folder.RunInWindow("until-scene 1\nquit\n", {"--score-server", server.baseUrl()});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(AnswersBeforeTheTitle(run), std::vector<bool>{true}) << run.traceText;
    ASSERT_FALSE(server.requests().empty());
    EXPECT_TRUE(server.requests()[0].starts_with("/zelto/set_score.php?p=")) << server.requests()[0];
}

// A network library that will not open costs the score request, with one line saying why, and
// nothing else: the game goes on to its title.
TEST(StartupNetwork, WithoutANetworkLibraryTheGamePlaysOnAndTheRequestFails) {
    HttpTestServer server(HttpTestServer::Options::Answering({"{}"}));
    ASSERT_TRUE(server.started()) << server.error();
    RunFolder folder;
    const std::filesystem::path libraries = folder.path() / "libraries";
    std::filesystem::create_directories(libraries);
    std::ofstream(libraries / "libcurl.so.4") << "not a shared library";
    RunResult run = folder.RunInWindow("until-scene 1\nquit\n", {"--score-server", server.baseUrl()},
                                       {"LD_LIBRARY_PATH=" + libraries.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(CountOf(run.stderrText, "http: the network library libcurl.so.4 cannot be used"), 1u) << run.stderrText;
    EXPECT_EQ(AnswersBeforeTheTitle(run), std::vector<bool>{false}) << run.traceText;
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(run.Events("scene").size(), 2u) << "the boot scene and the title";
}
