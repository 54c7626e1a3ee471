/*
 * Stands in for the native host on the desktop and carries messages from the host to scene
 * objects. Calls only check the handle and leave a trace entry; CallBool and CallString then
 * answer false and an empty string. PostMessage puts a message in a queue under a mutex, and
 * DeliverMessages later takes the whole queue, finds each receiver by name and runs its handler.
 */
#include "HostBridge.h"

#include <mutex>
#include <vector>

#include "Json.h"
#include "Log.h"
#include "SceneHost.h"
#include "SceneObject.h"
#include "Trace.h"

namespace {
struct Message {
    std::string objectName;
    std::string handler;
    std::string data;
};

struct Bridge {
    int lastHandle = 0;
    std::mutex queueMutex;
    std::vector<Message> queued;
    std::vector<Message> delivering;  // swapped with `queued`, so steady delivery allocates nothing
};

Bridge& bridge() {
    static Bridge b;
    return b;
}

Json ArgsToJson(std::initializer_list<HostArg> args) {
    Json out = Json::array();
    for (const HostArg& arg : args) std::visit([&](const auto& value) { out.push_back(value); }, arg);
    return out;
}

// The desktop stand-in's one behaviour: record the call for whoever reads the trace.
void Record(int object, const std::string& method, std::initializer_list<HostArg> args) {
    // Handles are numbered from 1 and never given back, so each number up to lastHandle is a known
    // object; 0 is not.
    if (object <= 0 || object > bridge().lastHandle) {
        Log::Info("host: call of " + method + " on unknown object " + std::to_string(object));
        return;
    }
    if (Trace::enabled()) Trace::Emit("host", {{"method", method}, {"args", ArgsToJson(args)}});
}

// Any live object of that name, shown or hidden: the host addresses receivers, not what is on screen.
SceneObject* FindLive(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    VisitTree(root, [&](SceneObject& object) {
        // A destroyed object hides its whole subtree from the search, even children bearing the
        // name.
        if (object.destroyed()) return TreeStep::SkipChildren;
        if (object.name() != name) return TreeStep::Continue;
        found = &object;
        return TreeStep::Stop;
    });
    return found;
}

SceneObject* FindReceiver(const std::string& name) {
    SceneObject* found = nullptr;
    SceneHost::ForEachRoot([&](SceneObject& root) {
        // The walk over the roots cannot be stopped from here, so the first match is kept.
        if (!found) found = FindLive(root, name);
    });
    return found;
}
}  // namespace

namespace HostBridge {
int CreateObject(const std::string& className) {
    const int handle = ++bridge().lastHandle;
    if (Trace::enabled()) Trace::Emit("host", {{"method", "new"}, {"args", Json::array({className})}});
    return handle;
}

void Call(int object, const std::string& method, std::initializer_list<HostArg> args) { Record(object, method, args); }

bool CallBool(int object, const std::string& method, std::initializer_list<HostArg> args) {
    Record(object, method, args);
    return false;
}

// The empty answer makes OrvoManager::GetSafeArea fall back to the platform's rectangle.
std::string CallString(int object, const std::string& method, std::initializer_list<HostArg> args) {
    Record(object, method, args);
    return "";
}

void PostMessage(const std::string& objectName, const std::string& handler, const std::string& data) {
    Bridge& b = bridge();
    std::lock_guard lock(b.queueMutex);
    b.queued.push_back({objectName, handler, data});
}

void DeliverMessages() {
    Bridge& b = bridge();
    {
        std::lock_guard lock(b.queueMutex);
        if (b.queued.empty()) return;
        b.queued.swap(b.delivering);
    }
    // Outside the lock: a handler may post the next message, which then waits for the next frame.
    for (const Message& m : b.delivering) {
        // Looked up for each message, since an earlier handler may have destroyed or created the
        // receiver.
        SceneObject* receiver = FindReceiver(m.objectName);
        if (!receiver)
            Log::Info("host: message " + m.handler + " for \"" + m.objectName + "\": no such object");
        else if (!receiver->DeliverMessage(m.handler, m.data))
            Log::Info("host: message " + m.handler + " for \"" + m.objectName + "\": the object has no such handler");
    }
    // Without this the next swap would put delivered messages back in the queue; clear keeps the
    // vector's memory.
    b.delivering.clear();
}
}  // namespace HostBridge
