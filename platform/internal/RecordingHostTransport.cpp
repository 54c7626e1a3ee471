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

class RecordingHostTransport final : public HostTransport {
public:
    int CreateObject(const std::string& className) override {
        if (Trace::enabled()) Trace::Emit("host", {{"method", "new"}, {"args", Json::array({className})}});
        return ++lastHandle_;
    }

    void Call(int object, const std::string& method, std::span<const HostArg> args) override {
        Record(object, method, args);
    }

    bool CallBool(int object, const std::string& method, std::span<const HostArg> args) override {
        Record(object, method, args);
        return false;
    }

    std::string CallString(int object, const std::string& method, std::span<const HostArg> args) override {
        Record(object, method, args);
        return "";
    }

private:
    void Record(int object, const std::string& method, std::span<const HostArg> args) const {
        if (object <= 0 || object > lastHandle_) {
            Log::Info("host: call of " + method + " on unknown object " + std::to_string(object));
            return;
        }
        if (Trace::enabled()) Trace::Emit("host", {{"method", method}, {"args", ArgsToJson(args)}});
    }

    int lastHandle_ = 0;
};
}  // namespace

std::unique_ptr<HostTransport> MakeRecordingHostTransport() { return std::make_unique<RecordingHostTransport>(); }
