#pragma once
// One JVM per test process (the invocation API makes no second), started on the class path the test
// executable was built with (ZELTO_JNI_TEST_CLASSES). -Xcheck:jni reports misuse of JNI that a phone
// might forgive or crash on, such as a call made while an exception is pending.

#include <jni.h>

#include <string>

// The JVM's environment for the calling thread, the one that started it; null when it cannot start.
JNIEnv* TestJvm();
// What the JVM printed since last asked (its checked-JNI warnings among it).
std::string TakeJvmOutput();
// The loader of the test's class path, as a local reference: the bridge loads the host's classes by it.
jobject SystemClassLoader(JNIEnv* env);
