#include "Trace.h"

#include <charconv>
#include <cstdio>
#include <mutex>

#include "EngineContext.h"
#include "Time.h"
#include "TraceEngine.h"

namespace {
struct TraceFile {
    ~TraceFile() {
        if (file) std::fclose(file);
    }

    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string line;  // reused between events
};

TraceFile& trace() {
    return EngineContext::Current().Get<TraceFile>();
}

// Stored and received texts may hold broken UTF-8; the trace must still get a line.
std::string Compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

void AppendTime(std::string& line, double seconds) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 3);
    if (ec != std::errc()) {
        line += '0';
        return;
    }
    line.append(buffer, end);
}
}  // namespace

namespace Trace {
bool enabled() {
    TraceFile& t = trace();
    std::lock_guard lock(t.mutex);
    return t.file != nullptr;
}

void Emit(std::string_view ev, const Json& fields) {
    TraceFile& t = trace();
    std::lock_guard lock(t.mutex);
    if (!t.file) return;

    // Built by hand so that "t" keeps its three decimals and comes first.
    std::string& line = t.line;
    line = "{\"t\":";
    AppendTime(line, Time::time());
    line += ",\"ev\":";
    line += Compact(Json(std::string(ev)));
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            line += ',';
            line += Compact(Json(it.key()));
            line += ':';
            line += Compact(it.value());
        }
    } else if (!fields.is_null()) {
        std::fprintf(stderr, "trace: fields of event '%.*s' are not an object; left out\n", int(ev.size()), ev.data());
    }
    line += "}\n";
    // One write and a flush per event: a killed process still leaves whole lines behind.
    std::fwrite(line.data(), 1, line.size(), t.file);
    std::fflush(t.file);
}

bool Open(const std::string& path) {
    TraceFile& t = trace();
    std::lock_guard lock(t.mutex);
    if (t.file) std::fclose(t.file);
    t.file = std::fopen(path.c_str(), "w");
    if (!t.file) {
        std::fprintf(stderr, "trace: cannot open %s for writing\n", path.c_str());
        return false;
    }
    return true;
}

void Close() {
    TraceFile& t = trace();
    std::lock_guard lock(t.mutex);
    if (t.file) std::fclose(t.file);
    t.file = nullptr;
}
}  // namespace Trace
