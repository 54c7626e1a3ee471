/*
 * Checks the text that Trace writes, from plain events and from Log, by reading the captured file
 * back. The engine is made before the capture in each test that has one, so the trace closes while
 * the engine still exists.
 */
#include <gtest/gtest.h>

#include "EngineContext.h"
#include "Log.h"
#include "Time.h"
#include "TraceCapture.h"
#include "TimeEngine.h"
#include "TraceEngine.h"

TEST(Trace, LinesStartWithTimeAndEventThenTheFieldsInOrder) {
    EngineContext engine;
    {
        TraceCapture trace;
        EXPECT_TRUE(Trace::enabled());
        Trace::Emit("scene", {{"index", 2}, {"name", "game"}, {"a", {1, 2}}});
        Time::BeginFrame(1.25f);
        Trace::Emit("prefs-flush");
        // Frame times add up: 1.25 + 0.0004 is 1.2504, written with three decimals as 1.250.
        Time::BeginFrame(0.0004f);
        Trace::Emit("odd \"name\"", {{"text", "line\nbreak"}});
        Trace::Emit("not an object", Json::array({1}));
        Log::Info("cannot load audio/x.wav");
        EXPECT_EQ(trace.text(),
                  "{\"t\":0.000,\"ev\":\"scene\",\"index\":2,\"name\":\"game\",\"a\":[1,2]}\n"
                  "{\"t\":1.250,\"ev\":\"prefs-flush\"}\n"
                  "{\"t\":1.250,\"ev\":\"odd \\\"name\\\"\",\"text\":\"line\\nbreak\"}\n"
                  "{\"t\":1.250,\"ev\":\"not an object\"}\n"
                  "{\"t\":1.250,\"ev\":\"log\",\"text\":\"cannot load audio/x.wav\"}\n");
    }
    // The capture's destructor closed the trace at the brace above.
    EXPECT_FALSE(Trace::enabled());
    Trace::Emit("after close");  // must be harmless
}

TEST(Trace, BrokenUtf8StillGivesAParsableLine) {
    EngineContext engine;
    TraceCapture trace;
    Log::Info("bad \xff byte");
    const auto lines = trace.lines();
    // Must hold before lines[0] is read.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_FALSE(lines[0].is_discarded());
    EXPECT_EQ(lines[0]["text"], "bad \xEF\xBF\xBD byte");
}

TEST(Trace, OpenFailsForAnUnwritablePath) {
    EngineContext engine;
    EXPECT_FALSE(Trace::Open("/nonexistent-folder/trace.jsonl"));
    EXPECT_FALSE(Trace::enabled());
}
