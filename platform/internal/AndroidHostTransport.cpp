// The JVM and the app's class loader as SDL's activity offers them: a FindClass from native code
// would search the system's classes only, never the app's.
#ifdef __ANDROID__
#include "AndroidHostTransport.h"

#include <SDL_error.h>
#include <SDL_system.h>

#include <string>

#include "JniHostTransport.h"
#include "Log.h"
#include "RecordingHostTransport.h"

std::unique_ptr<HostTransport> MakeAndroidHostTransport() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    const auto activity = env ? static_cast<jobject>(SDL_AndroidGetActivity()) : nullptr;
    if (!activity) {
        // Without SDL's activity there is no app to call: the game plays on, its host calls empty.
        Log::Info(std::string("host: no Java activity (") + SDL_GetError() + "): every host call will be empty");
        return std::make_unique<RecordingHostTransport>();
    }
    const jclass activityClass = env->GetObjectClass(activity);
    const jmethodID getClassLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getClassLoader ? env->CallObjectMethod(activity, getClassLoader) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        loader = nullptr;
        Log::Info("host: the activity gives no class loader");
    }
    std::unique_ptr<HostTransport> transport = MakeJniHostTransport(env, loader);
    if (loader) env->DeleteLocalRef(loader);
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(activity);
    return transport;
}
#endif
