#pragma once
// Host calls carried over JNI to the host application's Java objects, and the host's messages
// carried back through our own Java class games.zelto.bridge.NativeBridge (java/ beside the game),
// whose one native method, sendMessage(String object, String handler, String data), this binds.
// Engine-internal; on Android, AndroidHostTransport.h finds the class loader and the JVM.

#include <jni.h>

#include <memory>

#include "HostTransport.h"

// Host classes, and NativeBridge, are loaded by name through `classLoader` (a java.lang.ClassLoader):
// on Android that must be the activity's, since FindClass from a thread the game started sees only
// the system's classes. Calls must come from the thread that made the transport (the main thread).
// A missing class, a missing method or a Java exception is logged once per method and kind
// and gives the call its empty result.
std::unique_ptr<HostTransport> MakeJniHostTransport(JNIEnv* env, jobject classLoader);
