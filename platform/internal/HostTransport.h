#pragma once
// How host calls reach the host application's native code. The game talks to HostBridge; the
// engine puts one transport behind it at start: the recording stand-in on desktop, the Java bridge
// on Android. Engine-internal.
//
// The shape follows what a Java bridge can do: create an object by its class name, call a method by
// name with int and string arguments, and get nothing, a bool or a string back.

#include <memory>
#include <span>
#include <string>

#include "HostBridge.h"

class HostTransport {
public:
    virtual ~HostTransport() = default;
    // A handle to the new host object; 0 when it could not be created.
    virtual int CreateObject(const std::string& className) = 0;
    virtual void Call(int object, const std::string& method, std::span<const HostArg> args) = 0;
    virtual bool CallBool(int object, const std::string& method, std::span<const HostArg> args) = 0;
    virtual std::string CallString(int object, const std::string& method, std::span<const HostArg> args) = 0;
};

namespace HostBridge {
// Engine side: the transport every later call goes through (null: the recording stand-in).
void SetTransport(std::unique_ptr<HostTransport> transport);
}  // namespace HostBridge
