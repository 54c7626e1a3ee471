/*
 * Starts the process's JVM on the first TestJvm call and sends what it prints through
 * KeepJvmOutput into one string under a mutex, which TakeJvmOutput hands over and empties.
 * SystemClassLoader works through the environment TestJvm returns, so that call comes first and
 * must not have given null.
 */
#include "TestJvm.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <utility>

namespace {
std::mutex jvmOutputLock;
std::string jvmOutput;

// The JVM hands its output over as printf does, format and arguments apart.
__attribute__((format(printf, 2, 0))) jint JNICALL KeepJvmOutput(FILE*, const char* format, va_list args) {
    char line[1024];
    // Writes at most 1023 characters and a terminator: a longer message is kept cut, though the
    // length returned is that of the whole.
    const int length = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard lock(jvmOutputLock);
    jvmOutput += line;
    return length;
}
}  // namespace

JNIEnv* TestJvm() {
    // Run once even when it fails: a null result is kept and later calls do not try again.
    static JNIEnv* const env = [] {
        JavaVMOption options[] = {
            {const_cast<char*>("-Djava.class.path=" ZELTO_JNI_TEST_CLASSES), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&KeepJvmOutput)},
        };
        JavaVMInitArgs init{JNI_VERSION_1_8, static_cast<jint>(std::size(options)), options, JNI_FALSE};
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        return JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &init) == JNI_OK ? created : nullptr;
    }();
    return env;
}

std::string TakeJvmOutput() {
    std::lock_guard lock(jvmOutputLock);
    return std::exchange(jvmOutput, "");
}

jobject SystemClassLoader(JNIEnv* env) {
    const jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    const jmethodID systemLoader = env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    const jobject loader = env->CallStaticObjectMethod(loaderClass, systemLoader);
    env->DeleteLocalRef(loaderClass);
    return loader;
}
