#pragma once
// The game's way to the host application's native code: create an object of a named class, call its
// methods by name with int and string arguments, and receive the host's messages, each addressed to
// a scene object and a handler by name and carrying one string. Messages are delivered on the main
// thread between frames. What carries the calls is the engine's choice (HostTransport.h): on desktop
// a stand-in records every call in the trace and answers with empty results.

#include <initializer_list>
#include <string>
#include <variant>

using HostArg = std::variant<int, std::string>;

namespace HostBridge {
// A handle to a host object; 0 when it could not be created.
int CreateObject(const std::string& className);
void Call(int object, const std::string& method, std::initializer_list<HostArg> args = {});
bool CallBool(int object, const std::string& method, std::initializer_list<HostArg> args = {});
std::string CallString(int object, const std::string& method, std::initializer_list<HostArg> args = {});

// Host side (any thread): queues a message for the next frame.
void PostMessage(const std::string& objectName, const std::string& handler, const std::string& data);
}  // namespace HostBridge
