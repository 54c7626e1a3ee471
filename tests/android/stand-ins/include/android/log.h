#pragma once
// Stands in for the NDK's log header, with what the engine's Android code uses, so that code
// compiles on a desktop (tests/android). Declared, never defined: the objects are not linked.

enum android_LogPriority { ANDROID_LOG_INFO = 4 };

extern "C" int __android_log_write(int prio, const char* tag, const char* text);
