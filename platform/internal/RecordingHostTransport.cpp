/*
 * Stands where a real host would be called: CreateObject hands out handles, and the three kinds of
 * call pass through Record before returning a preset answer. Record checks the handle and decides
 * where the call is noted: in the lines if wanted, then in the trace when the object is known, or
 * in the log when it is not.
 */
#include "RecordingHostTransport.h"

#include "Json.h"
#include "Log.h"
#include "Trace.h"

namespace {
Json ArgsToJson(std::span<const HostArg> args) {
    Json out = Json::array();
    for (const HostArg& arg : args) std::visit([&](const auto& value) { out.push_back(value); }, arg);
    return out;
}

std::string CallLine(bool known, const std::string& method, std::span<const HostArg> args) {
    std::string line = (known ? "" : "?") + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line += ",";
        line += std::holds_alternative<int>(args[i]) ? std::to_string(std::get<int>(args[i]))
                                                     : "'" + std::get<std::string>(args[i]) + "'";
    }
    return line + ")";
}
}  // namespace

int RecordingHostTransport::CreateObject(const std::string& className) {
    if (lines_) lines_->push_back("new " + className);
    if (Trace::enabled()) Trace::Emit("host", {{"method", "new"}, {"args", Json::array({className})}});
    // Counts up before returning, so the first handle is 1 and 0 never names an object.
    return ++lastHandle_;
}

void RecordingHostTransport::Call(int object, const std::string& method, std::span<const HostArg> args) {
    Record(object, method, args);
}

bool RecordingHostTransport::CallBool(int object, const std::string& method, std::span<const HostArg> args) {
    Record(object, method, args);
    // The answer depends on neither method nor handle, so a call on an unknown object gets it too.
    return answers_.boolean;
}

std::string RecordingHostTransport::CallString(int object, const std::string& method, std::span<const HostArg> args) {
    Record(object, method, args);
    return answers_.text;
}

void RecordingHostTransport::Record(int object, const std::string& method, std::span<const HostArg> args) const {
    // Handles are never withdrawn: after two creations 1 and 2 are known, while 0 and 3 are not.
    const bool known = object > 0 && object <= lastHandle_;
    // Comes before the early return, so that calls on unknown objects reach the lines as well.
    if (lines_) lines_->push_back(CallLine(known, method, args));
    if (!known) {
        Log::Info("host: call of " + method + " on unknown object " + std::to_string(object));
        return;
    }
    if (Trace::enabled()) Trace::Emit("host", {{"method", method}, {"args", ArgsToJson(args)}});
}

std::unique_ptr<HostTransport> MakeRecordingHostTransport() { return std::make_unique<RecordingHostTransport>(); }
