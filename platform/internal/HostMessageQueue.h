#pragma once
// The host's messages on their way to the scene: the host may post from any thread, and the engine
// delivers them on the main thread between frames, in the order they arrived. Engine-internal.

#include <string>

namespace HostMessages {
// Any thread: queues a message for the next delivery.
void Post(const std::string& objectName, const std::string& handler, const std::string& data);
// Main thread, between frames: hands every message queued so far to the scene object it names.
// A message posted while this runs waits for the next delivery.
void Deliver();
}  // namespace HostMessages
