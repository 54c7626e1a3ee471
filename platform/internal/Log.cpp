/*
 * Sends each line to the writer held by the current EngineContext, and to the trace when that is
 * enabled.
 */
#include "Log.h"

#include <cstdio>

#include "EngineContext.h"
#include "LogWriter.h"
#include "Trace.h"

namespace {
struct LogDestination {
    Log::Writer writer = Log::WriteToStandardError;
};

Log::Writer& writer() { return EngineContext::Current().Get<LogDestination>().writer; }
}  // namespace

namespace Log {
void Info(std::string_view line) {
    writer()(line);
    if (Trace::enabled()) Trace::Emit("log", {{"text", std::string(line)}});
}

void SetWriter(Writer next) { writer() = next; }

// The length is passed along because a string_view need not end in a terminator.
void WriteToStandardError(std::string_view line) { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); }
}  // namespace Log
