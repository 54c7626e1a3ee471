// A window's first frame waits for neither the network stack nor the sound library: they open
// afterwards, while the boot scene shows, and the score request made at start still leaves within it.
// Nor is the game linked with the image and font libraries: a worker opens them while the window opens.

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

// What stands in for a library in the run's library path: a file that is no library at all, or a
// library that opens and has none of the functions looked up in it.
enum class StandIn { NotALibrary, WithoutItsFunctions };
constexpr StandIn kStandIns[] = {StandIn::NotALibrary, StandIn::WithoutItsFunctions};

// The folder to put in the library path, holding the stand-in under `library`'s name.
std::filesystem::path LibrariesWith(const RunFolder& folder, const char* library, StandIn standIn) {
    const std::filesystem::path libraries = folder.path() / "libraries";
    std::filesystem::create_directories(libraries);
    if (standIn == StandIn::NotALibrary)
        std::ofstream(libraries / library) << "not a shared library";
    else
        std::filesystem::copy_file(ZELTO_EMPTY_LIBRARY, libraries / library);
    return libraries;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}
}  // namespace

TEST(OpenedAfterTheFirstFrame, TheScoreRequestIsAnsweredWithinTheBootScene) {
    HttpTestServer server(HttpTestServer::Options::Answering({R"({"p":"abc"})"}));
    ASSERT_TRUE(server.started()) << server.error();
    RunFolder folder;
    RunResult run = folder.RunInWindow("until-scene 1\nquit\n", {"--score-server", server.baseUrl()});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(AnswersBeforeTheTitle(run), std::vector<bool>{true}) << run.traceText;
    ASSERT_FALSE(server.requests().empty());
    EXPECT_TRUE(server.requests()[0].starts_with("/zelto/set_score.php?p=")) << server.requests()[0];
}

// A library opened after the first frame that will not open costs what it is for, with one line
// saying why, and nothing else: the game goes on to its title.
TEST(OpenedAfterTheFirstFrame, WithoutALibraryOpenedAfterTheFirstFrameTheGamePlaysOn) {
    const struct {
        const char* library;
        const char* says;
        bool scoreAnswered;
    } cases[] = {
        {"libcurl.so.4", "http: the network library libcurl.so.4 cannot be used", false},
        {"libSDL2_mixer-2.0.so.0", "audio: the sound library libSDL2_mixer-2.0.so.0 cannot be used", true},
    };
    for (const auto& c : cases) for (StandIn standIn : kStandIns) {
        SCOPED_TRACE(std::string(c.library) + (standIn == StandIn::NotALibrary ? ", not a library" : ", without its functions"));
        HttpTestServer server(HttpTestServer::Options::Answering({"{}"}));
        ASSERT_TRUE(server.started()) << server.error();
        RunFolder folder;
        const std::filesystem::path libraries = LibrariesWith(folder, c.library, standIn);
        RunResult run = folder.RunInWindow("until-scene 1\nquit\n", {"--score-server", server.baseUrl()},
                                           {"LD_LIBRARY_PATH=" + libraries.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        EXPECT_EQ(CountOf(run.stderrText, c.says), 1u) << run.stderrText;
        EXPECT_EQ(CountOf(run.stderrText, "cannot be used"), 1u) << run.stderrText;
        EXPECT_EQ(AnswersBeforeTheTitle(run), std::vector<bool>{c.scoreAnswered}) << run.traceText;
        EXPECT_EQ(server.requests().size(), c.scoreAnswered ? 1u : 0u);
        EXPECT_EQ(run.Events("scene").size(), 2u) << "the boot scene and the title";
    }
}

// Without a sound device the mixer is not worth opening: it and the libraries it brings would be
// held for nothing. A mixer that could not even be opened shows that it was never tried.
TEST(OpenedAfterTheFirstFrame, WithoutASoundDeviceTheSoundLibraryIsNeverOpened) {
    RunFolder folder;
    const std::filesystem::path libraries = folder.path() / "libraries";
    std::filesystem::create_directories(libraries);
    std::ofstream(libraries / "libSDL2_mixer-2.0.so.0") << "not a shared library";
    RunResult run = folder.RunInWindow("until-scene 1\nquit\n", {},
                                       {"SDL_AUDIODRIVER=no-such-driver", "LD_LIBRARY_PATH=" + libraries.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(CountOf(run.stderrText, "audio: no sound device, the game plays silently"), 1u) << run.stderrText;
    EXPECT_EQ(CountOf(run.stderrText, "cannot be used"), 0u) << run.stderrText;
    EXPECT_EQ(run.Events("scene").size(), 2u) << "the boot scene and the title";
}

// The image and font libraries are not linked (a broken one would stop the process before its first
// line) and one that will not open costs only what it draws: pictures become plain rectangles,
// labels go blank, a line says why, and the game goes on to its title.
TEST(OpenedAfterTheFirstFrame, WithoutTheImageOrTheFontLibraryTheGameStillStarts) {
    const struct {
        const char* library;
        const char* says;
    } cases[] = {
        {"libSDL2_image-2.0.so.0", "cannot be loaded (no image library: "},
        {"libSDL2_ttf-2.0.so.0", "text: the font library cannot start: "},
    };
    for (const auto& c : cases) for (StandIn standIn : kStandIns) {
        SCOPED_TRACE(std::string(c.library) + (standIn == StandIn::NotALibrary ? ", not a library" : ", without its functions"));
        RunFolder folder;
        const std::filesystem::path libraries = LibrariesWith(folder, c.library, standIn);
        RunResult run = folder.RunInWindow("until-scene 1\nquit\n", {}, {"LD_LIBRARY_PATH=" + libraries.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
        EXPECT_EQ(CountOf(run.stderrText, "text: the font library cannot start"), c.says[0] == 't' ? 1u : 0u) << run.stderrText;
        EXPECT_EQ(run.Events("scene").size(), 2u) << "the boot scene and the title";
    }
}
