#pragma once
// Records the trace (and so every log line) of a test into a temporary file, for the test to read back.

#include <string>
#include <string_view>
#include <vector>

#include "Json.h"
#include "JsonText.h"
#include "TempFolder.h"
#include "Trace.h"
#include "TraceEngine.h"

class TraceCapture {
public:
    TraceCapture() { EXPECT_TRUE(Trace::Open(file())); }
    ~TraceCapture() { Trace::Close(); }

    std::string text() const { return folder_.Read("trace.jsonl"); }

    // Every line parsed; a line that is not JSON shows as a discarded value.
    std::vector<Json> lines() const {
        std::vector<Json> out;
        std::istringstream in(text());
        for (std::string line; std::getline(in, line);) out.push_back(ParseJsonText(line));
        return out;
    }

    std::vector<Json> events(std::string_view ev) const {
        std::vector<Json> out;
        for (Json& line : lines())
            if (line.is_object() && line.value("ev", "") == ev) out.push_back(std::move(line));
        return out;
    }

    // The log lines that contain `part`.
    std::vector<std::string> logLines(std::string_view part) const {
        std::vector<std::string> out;
        for (const Json& line : events("log")) {
            std::string text = line.value("text", "");
            if (text.find(part) != std::string::npos) out.push_back(text);
        }
        return out;
    }

private:
    std::string file() const { return (folder_.path() / "trace.jsonl").string(); }

    TempFolder folder_;
};
