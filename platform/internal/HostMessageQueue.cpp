#include "HostMessageQueue.h"

#include <mutex>
#include <vector>

#include "EngineContext.h"
#include "Log.h"
#include "SceneHost.h"
#include "SceneObject.h"

namespace {
struct Message {
    std::string objectName;
    std::string handler;
    std::string data;
};

struct MessageQueue {
    std::mutex handOver;  // guards `queued` only: delivery itself runs unlocked on the main thread
    std::vector<Message> queued;
    std::vector<Message> delivering;  // swapped with `queued`, so steady delivery allocates nothing
};

MessageQueue& messageQueue() {
    return EngineContext::Current().Get<MessageQueue>();
}

// Any live object of that name, shown or hidden: the host addresses receivers, not what is on screen.
SceneObject* FindLive(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    VisitTree(root, [&](SceneObject& object) {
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
        if (!found) found = FindLive(root, name);
    });
    return found;
}
}  // namespace

namespace HostMessages {
void Post(const std::string& objectName, const std::string& handler, const std::string& data) {
    MessageQueue& q = messageQueue();
    std::lock_guard lock(q.handOver);
    q.queued.push_back({objectName, handler, data});
}

void Deliver() {
    MessageQueue& q = messageQueue();
    {
        std::lock_guard lock(q.handOver);
        if (q.queued.empty()) return;
        q.queued.swap(q.delivering);
    }
    for (const Message& m : q.delivering) {
        SceneObject* receiver = FindReceiver(m.objectName);
        if (!receiver)
            Log::Info("host: message " + m.handler + " for \"" + m.objectName + "\": no such object");
        else if (!receiver->DeliverMessage(m.handler, m.data))
            Log::Info("host: message " + m.handler + " for \"" + m.objectName + "\": the object has no such handler");
    }
    q.delivering.clear();
}
}  // namespace HostMessages
