#pragma once
// The desktop's stand-in for the host application: there is no native code to call, so every call
// is recorded in the trace (where tests and replays read it) and answered with an empty result.
// Tests choose the answers and may have each call written down as a line as well.
// Engine-internal.

#include <memory>
#include <string>
#include <vector>

#include "HostTransport.h"

// What the host's methods answer: on desktop false and "".
struct HostAnswers {
    bool boolean = false;
    std::string text;
};

class RecordingHostTransport final : public HostTransport {
public:
    // `lines`, when given, gets each call as "new games.x.Host" or "IAP(990000,'EUR')", the
    // latter with a leading "?" for a call on an object never created (which is not traced).
    explicit RecordingHostTransport(HostAnswers answers = {}, std::vector<std::string>* lines = nullptr)
        : answers_(std::move(answers)), lines_(lines) {}

    int CreateObject(const std::string& className) override;
    void Call(int object, const std::string& method, std::span<const HostArg> args) override;
    bool CallBool(int object, const std::string& method, std::span<const HostArg> args) override;
    std::string CallString(int object, const std::string& method, std::span<const HostArg> args) override;

private:
    void Record(int object, const std::string& method, std::span<const HostArg> args) const;

    const HostAnswers answers_;
    std::vector<std::string>* const lines_;
    int lastHandle_ = 0;
};

std::unique_ptr<HostTransport> MakeRecordingHostTransport();
