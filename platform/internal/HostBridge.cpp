/*
 * Forwards the game's host calls to the current context's one transport, which is the recording
 * one until SetTransport replaces it. Messages from the host go the other way: PostMessage
 * bypasses the transport and only queues them for HostMessages::Deliver.
 */
#include "HostBridge.h"

#include "EngineContext.h"
#include "HostMessageQueue.h"
#include "HostTransport.h"
#include "RecordingHostTransport.h"

namespace {
struct ActiveTransport {
    std::unique_ptr<HostTransport> transport = MakeRecordingHostTransport();
};

std::unique_ptr<HostTransport>& transport() { return EngineContext::Current().Get<ActiveTransport>().transport; }

// The span only views the caller's argument list, which ends with the calling expression; a
// transport that needs the arguments later must copy them.
std::span<const HostArg> Span(std::initializer_list<HostArg> args) { return {args.begin(), args.size()}; }
}  // namespace

namespace HostBridge {
int CreateObject(const std::string& className) { return transport()->CreateObject(className); }

void Call(int object, const std::string& method, std::initializer_list<HostArg> args) {
    transport()->Call(object, method, Span(args));
}

bool CallBool(int object, const std::string& method, std::initializer_list<HostArg> args) {
    return transport()->CallBool(object, method, Span(args));
}

std::string CallString(int object, const std::string& method, std::initializer_list<HostArg> args) {
    return transport()->CallString(object, method, Span(args));
}

void PostMessage(const std::string& objectName, const std::string& handler, const std::string& data) {
    HostMessages::Post(objectName, handler, data);
}

void SetTransport(std::unique_ptr<HostTransport> next) {
    transport() = next ? std::move(next) : MakeRecordingHostTransport();
}
}  // namespace HostBridge
