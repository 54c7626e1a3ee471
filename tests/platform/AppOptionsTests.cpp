/*
 * Runs ParseAppOptions over argument lists built in the tests and checks both of its results: the
 * filled AppOptions when it accepts, and the error text when it refuses. Parse supplies the
 * program name, so the cases list only what a user would type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppOptions.h"

namespace {
// The list is taken by value, so putting the program name in front leaves the caller's case as it
// was. With no arguments the parser still gets a count of 1.
bool Parse(std::vector<const char*> args, AppOptions& out, std::string& error) {
    args.insert(args.begin(), "zelto");
    return ParseAppOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(AppOptions, DefaultsLeaveEverythingToTheMode) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(Parse({}, o, error)) << error;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.quitAfterFirstFrame);
    EXPECT_FALSE(o.checkStillFrames);
    // The step, seed and date test false until given, so an option left out can be told from one
    // given as zero.
    EXPECT_FALSE(o.dt);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.now);
    EXPECT_EQ(o.screenWidth, 0);
    EXPECT_TRUE(o.script.empty());
}

TEST(AppOptions, ReadsEveryOption) {
    AppOptions o;
    std::string error;
    // The seed is 2^64 - 1, the largest an unsigned 64-bit number holds: reading it through a
    // signed type or a double would not give it back exactly.
    ASSERT_TRUE(Parse({"--headless", "--dt", "0.02", "--screen", "720x1280", "--data-dir", "/tmp/d", "--lang",
                       "pt-BR", "--now", "2025-01-31T23:59:58", "--seed", "18446744073709551615", "--score-server",
                       "http://127.0.0.1:8080", "--ca-file", "/tmp/ca.pem", "--content-dir", "c", "--script", "s.txt", "--trace", "t.jsonl",
                       "--quit-after-first-frame", "--check-still-frames"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.quitAfterFirstFrame);
    EXPECT_TRUE(o.checkStillFrames);
    // ASSERT rather than EXPECT, since the next check dereferences the value and must not run
    // without one.
    ASSERT_TRUE(o.dt);
    EXPECT_FLOAT_EQ(*o.dt, 0.02f);
    EXPECT_EQ(o.screenWidth, 720);
    EXPECT_EQ(o.screenHeight, 1280);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.lang, "pt-BR");
    ASSERT_TRUE(o.now);
    EXPECT_EQ(o.now->year, 2025);
    EXPECT_EQ(o.now->month, 1);
    EXPECT_EQ(o.now->day, 31);
    EXPECT_EQ(o.now->second, 58);
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.scoreServer, "http://127.0.0.1:8080");
    EXPECT_EQ(o.caFile, "/tmp/ca.pem");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "t.jsonl");
}

TEST(AppOptions, RejectsBadOptionsNamingThem) {
    struct Case {
        std::vector<const char*> args;
        const char* named;  // must appear in the error
    };
    // Several values start out well and go wrong later: 1/60 and 12abc begin with a number, and
    // 100x100x1 with a whole size. They fail only if the parser insists on reading the text to its
    // end.
    const std::vector<Case> cases{
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "-0.1"}, "--dt"},
        {{"--dt", "2"}, "--dt"},
        {{"--dt", "1/60"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "1e-46"}, "--dt"},  // 0 in single precision: a wait would never end
        {{"--dt", "1e-40"}, "--dt"},  // a denormal
        {{"--dt", "0.00009"}, "--dt"},
        {{"--dt"}, "--dt"},
        {{"--screen", "720"}, "--screen"},
        {{"--screen", "0x100"}, "--screen"},
        {{"--screen", "100x-5"}, "--screen"},
        {{"--screen", "100x100x1"}, "--screen"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--now", "2025-01-31"}, "--now"},
        {{"--now", "yesterday"}, "--now"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--ca-file"}, "--ca-file"},
        {{"--script"}, "--script"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"game.txt"}, "game.txt"},
        {{"--check-still-frames"}, "--headless"},  // a window is not checked
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that neither a value nor an error from the case before can
        // decide this one.
        AppOptions o;
        std::string error;
        std::string shown = c.args.empty() ? "" : c.args[0];
        EXPECT_FALSE(Parse(c.args, o, error)) << shown;
        // The name looked for is usually the option given, but --check-still-frames alone must
        // name --headless, the option it lacks.
        EXPECT_NE(error.find(c.named), std::string::npos) << shown << ": " << error;
    }
}
}  // namespace
