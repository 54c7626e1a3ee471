/*
 * Turns calls on numbered host objects into JNI calls on Java instances, and passes messages from
 * Java to the engine's queue. CreateObject loads a class through the given class loader,
 * constructs an instance and hands out a handle; Call, CallBool and CallString all go through
 * Invoke, which derives the Java signature from the arguments, finds the method, converts the
 * arguments and runs the call. Classes and method ids are cached for the life of the transport,
 * failed lookups included. Java exceptions end in Failed or Describe, which clear them, because
 * most JNI functions may not be called while one is pending.
 */
#include "JniHostTransport.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "HostMessageQueue.h"
#include "Log.h"
#include "Utf16.h"

namespace {
// Written with dots because it goes to ClassLoader.loadClass; JNI's own FindClass takes names with
// slashes.
constexpr const char* kBridgeClass = "games.zelto.bridge.NativeBridge";
constexpr const char* kJavaStringType = "Ljava/lang/String;";

// The main thread never returns to Java, so a local reference it makes lives until the process
// ends unless dropped: every call runs inside a frame of its own.
class LocalFrame {
public:
    // PushLocalFrame returns 0 on success; on failure it leaves an OutOfMemoryError pending and
    // there is no frame to pop.
    LocalFrame(JNIEnv* env, std::size_t references)
        : env_(env), pushed_(env->PushLocalFrame(static_cast<jint>(references)) == 0) {}
    ~LocalFrame() {
        // Popping with nullptr carries no reference out, so an object that must outlive the frame
        // needs a global reference first.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

jstring JavaStringFromUtf8(JNIEnv* env, const std::string& text) {
    // Goes through UTF-16 because JNI's NewStringUTF expects modified UTF-8, which encodes
    // characters beyond U+FFFF differently. U+1F600, four bytes in UTF-8, becomes two units here,
    // and the length passed to NewString counts units.
    const std::u16string units = Utf16FromUtf8(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// A null string reads as empty: the host's Java may pass null where it means nothing.
std::string Utf8FromJavaString(JNIEnv* env, jstring text) {
    if (!text) return "";
    // GetStringLength counts UTF-16 units, the same measure GetStringRegion copies by. The copy
    // goes into our own buffer, so there is nothing to release afterwards.
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return Utf8FromUtf16(units);
}

// NativeBridge.sendMessage, on whichever Java thread the host sends from: the message is copied
// into the queue, which hands it to the main thread between frames.
void JNICALL ReceiveHostMessage(JNIEnv* env, jclass, jstring object, jstring handler, jstring data) {
    // The three strings are local references, valid only until this function returns, so they are
    // converted here and not later on the main thread.
    HostMessages::Post(Utf8FromJavaString(env, object), Utf8FromJavaString(env, handler), Utf8FromJavaString(env, data));
}

// The return type is part of a JNI signature, so a method is found only if Java declares exactly
// this one.
enum class HostReturn { Nothing, Bool, String };

// An int and a string with a Bool return give "(ILjava/lang/String;)Z". An int argument therefore
// matches a Java int parameter only, not a long or a float.
std::string JniSignature(std::span<const HostArg> args, HostReturn returns) {
    std::string signature = "(";
    for (const HostArg& arg : args) signature += std::holds_alternative<int>(arg) ? "I" : kJavaStringType;
    signature += ")";
    switch (returns) {
        case HostReturn::Nothing: return signature + "V";
        case HostReturn::Bool: return signature + "Z";
        case HostReturn::String: return signature + kJavaStringType;
    }
    return signature;
}

class JniHostTransport final : public HostTransport {
public:
    // The JVM is stored first because Env() depends on it. Each early return leaves loadClass_
    // null, which makes FindClass refuse every class, so CreateObject then returns 0.
    JniHostTransport(JNIEnv* env, jobject classLoader) {
        env->GetJavaVM(&vm_);
        LocalFrame frame(env, 8);
        if (!frame.pushed()) {
            Describe(env, "host: the bridge could not start");
            return;
        }
        if (!classLoader) {
            Log::Info("host: no class loader: every host call will be empty");
            return;
        }
        // The transport keeps the loader beyond this call, which a local reference would not
        // allow.
        loader_ = env->NewGlobalRef(classLoader);
        const jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        // FindClass is enough here, since java.lang.ClassLoader is a system class. If it fails,
        // GetMethodID is skipped, as an exception is then pending.
        loadClass_ = loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")
                                 : nullptr;
        if (!loadClass_) {
            Describe(env, "host: the class loader cannot load classes");
            return;
        }
        BindMessages(env);
    }

    // Global references keep their Java objects alive until deleted, so the instances, classes and
    // loader are each released here. Method ids are not references and need no release.
    ~JniHostTransport() override {
        JNIEnv* env = Env();
        if (!env) return;
        for (const HostObject& object : objects_) env->DeleteGlobalRef(object.instance);
        for (auto& [name, hostClass] : classes_)
            if (hostClass.type) env->DeleteGlobalRef(hostClass.type);
        if (loader_) env->DeleteGlobalRef(loader_);
    }

    JniHostTransport(const JniHostTransport&) = delete;
    JniHostTransport& operator=(const JniHostTransport&) = delete;

    // Returns a handle counted from 1, or 0 when the class, its constructor without parameters or
    // the construction fails. Objects are not removed before the transport ends, so a handle stays
    // valid and is not given out again.
    int CreateObject(const std::string& className) override {
        JNIEnv* env = Env();
        if (!env) return 0;
        LocalFrame frame(env, 8);
        HostClass* hostClass = FindClass(env, className);
        if (!hostClass) return 0;
        const jmethodID constructor = FindMethod(env, *hostClass, className, "<init>", "()V");
        if (!constructor) return 0;
        const jobject instance = env->NewObject(hostClass->type, constructor);
        if (Failed(env, className + " constructor", "threw")) return 0;
        // The local reference ends with the frame, so the list holds a global one. The first
        // object lands at index 0 and gets handle 1, the new size.
        objects_.push_back({env->NewGlobalRef(instance), hostClass, className});
        return static_cast<int>(objects_.size());
    }

    void Call(int object, const std::string& method, std::span<const HostArg> args) override {
        Invoke(object, method, args, HostReturn::Nothing);
    }

    bool CallBool(int object, const std::string& method, std::span<const HostArg> args) override {
        bool result = false;
        // The lambda runs only once the method is found and the arguments are converted; before
        // that Invoke returns early and the result stays false.
        Invoke(object, method, args, HostReturn::Bool, [&](JNIEnv* env, jobject instance, jmethodID id, const jvalue* values) {
            result = env->CallBooleanMethodA(instance, id, values) == JNI_TRUE;
        });
        return result;
    }

    std::string CallString(int object, const std::string& method, std::span<const HostArg> args) override {
        std::string result;
        Invoke(object, method, args, HostReturn::String, [&](JNIEnv* env, jobject instance, jmethodID id, const jvalue* values) {
            const auto reply = static_cast<jstring>(env->CallObjectMethodA(instance, id, values));
            // With an exception pending the reply must not be read, so the result stays empty and
            // Invoke's last Failed clears the exception.
            if (!env->ExceptionCheck()) result = Utf8FromJavaString(env, reply);
        });
        return result;
    }

private:
    struct HostClass {
        jclass type = nullptr;  // global; null when the class could not be loaded
        std::map<std::string, jmethodID> methods;  // by name and signature; null when missing
    };
    // The class name is kept for the log line about a missing method; the calls themselves use
    // hostClass.
    struct HostObject {
        jobject instance;  // global
        HostClass* hostClass;
        std::string className;
    };

    // JNI has a separate call function for each return type, so the caller supplies that step as
    // makeCall's lambda, while the checks, lookup, conversion and exception handling are shared.
    // The lambda must match `returns`, from which the signature is built.
    template <typename MakeCall>
    void Invoke(int object, const std::string& method, std::span<const HostArg> args, HostReturn returns, MakeCall call) {
        // Valid handles run from 1 to the number of objects, so the 0 of a failed CreateObject is
        // caught here and logged once per method name.
        if (object <= 0 || static_cast<std::size_t>(object) > objects_.size()) {
            ReportOnce(method + " on no object", "host: call of " + method + " on no host object: empty result");
            return;
        }
        JNIEnv* env = Env();
        if (!env) return;
        const HostObject& target = objects_[static_cast<std::size_t>(object) - 1];
        // Each string argument makes one local reference, and eight more are reserved for the
        // lookup and the reply: three arguments reserve 11.
        LocalFrame frame(env, args.size() + 8);
        if (Failed(env, method, "could not be called")) return;
        const jmethodID id = FindMethod(env, *target.hostClass, target.className, method, JniSignature(args, returns));
        if (!id) return;
        std::vector<jvalue> values(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            // The same int-or-string choice as in JniSignature, so the union field filled is the
            // one the signature tells Java to read.
            if (const int* number = std::get_if<int>(&args[i]))
                values[i].i = *number;
            else
                values[i].l = JavaStringFromUtf8(env, std::get<std::string>(args[i]));
        }
        // Making a Java string can run out of memory, and the method may not be called with that
        // exception pending.
        if (Failed(env, method, "could not be called")) return;
        call(env, target.instance, id, values.data());
        // Clears what the Java method threw, so that the next JNI call starts without a pending
        // exception.
        Failed(env, method, "threw");
    }

    void Invoke(int object, const std::string& method, std::span<const HostArg> args, HostReturn returns) {
        Invoke(object, method, args, returns, [](JNIEnv* env, jobject instance, jmethodID id, const jvalue* values) {
            env->CallVoidMethodA(instance, id, values);
        });
    }

    // The class of that name, loaded once; a class that failed to load is logged the first time.
    HostClass* FindClass(JNIEnv* env, const std::string& className) {
        const auto known = classes_.find(className);
        if (known != classes_.end()) return known->second.type ? &known->second : nullptr;
        // The entry is made before loading, with a null type. If loading fails it stays, so later
        // requests end at the lookup above without trying or logging again.
        HostClass& hostClass = classes_[className];
        if (!loadClass_) return nullptr;  // the constructor said so
        const jobject loaded = env->CallObjectMethod(loader_, loadClass_, JavaStringFromUtf8(env, className));
        if (Failed(env, "class " + className, "is missing, its calls will be empty")) return nullptr;
        // The global reference also keeps the class from being unloaded, which would invalidate
        // the cached method ids.
        hostClass.type = static_cast<jclass>(env->NewGlobalRef(loaded));
        return &hostClass;
    }

    // The method of that name and signature, looked up once; a missing one is logged the first time.
    jmethodID FindMethod(JNIEnv* env, HostClass& hostClass, const std::string& className, const std::string& name,
                         const std::string& signature) {
        // The signature in the key keeps overloads apart: "show(I)V" and
        // "show(Ljava/lang/String;)V" are two entries.
        const std::string key = name + signature;
        const auto known = hostClass.methods.find(key);
        if (known != hostClass.methods.end()) return known->second;
        // A missing method gives null and a pending NoSuchMethodError; that null is cached too, so
        // the search is not repeated.
        jmethodID id = env->GetMethodID(hostClass.type, name.c_str(), signature.c_str());
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            id = nullptr;
            Log::Info("host: " + className + " has no method " + name + " " + signature + ": its calls will be empty");
        }
        hostClass.methods.emplace(key, id);
        return id;
    }

    // Needs loader_ and loadClass_ set, and runs inside the constructor's local frame. A failure
    // here is logged but leaves both in place, so calls to host objects still work.
    void BindMessages(JNIEnv* env) {
        const auto bridge = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass_, JavaStringFromUtf8(env, kBridgeClass)));
        if (Failed(env, kBridgeClass, "could not be loaded")) return;
        // The name and signature must match the Java declaration exactly: three strings and no
        // return value. ReceiveHostMessage takes a jclass second, as JNI passes for a static
        // method.
        static const JNINativeMethod sendMessage{const_cast<char*>("sendMessage"),
                                                 const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                                                 reinterpret_cast<void*>(&ReceiveHostMessage)};
        if (env->RegisterNatives(bridge, &sendMessage, 1) != JNI_OK) Failed(env, kBridgeClass, "could not be bound");
    }

    // Clears a pending Java exception, logging it the first time this method fails this way.
    bool Failed(JNIEnv* env, const std::string& method, const std::string& how) {
        if (!env->ExceptionCheck()) return false;
        // The key joins method and kind, so "show threw" and "show could not be called" are each
        // logged once. The class is not part of it.
        const std::string key = method + " " + how;
        if (reported_.contains(key)) {
            env->ExceptionClear();
            return true;
        }
        Describe(env, "host: " + key);
        reported_.insert(key);
        return true;
    }

    // Logs `what` with the pending exception's own description, and clears it.
    static void Describe(JNIEnv* env, const std::string& what) {
        const jthrowable thrown = env->ExceptionOccurred();
        // The exception must be cleared before the lookups below; `thrown` is a reference of its
        // own and stays usable.
        env->ExceptionClear();
        std::string description = "an exception";
        if (thrown) {
            const jclass throwable = env->FindClass("java/lang/Throwable");
            const jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
            const auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
            // toString is Java code and may throw as well; the general wording is then kept.
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else if (text)
                description = Utf8FromJavaString(env, text);
        }
        Log::Info(what + ": " + description + " (later failures of this kind are not logged)");
    }

    // Shares reported_ with Failed; insert tells whether the key is new, so the line is logged the
    // first time only.
    void ReportOnce(const std::string& key, const std::string& line) {
        if (reported_.insert(key).second) Log::Info(line);
    }

    // Host calls come from the main thread, which the JVM knows (SDL attached it on Android).
    JNIEnv* Env() {
        // A JNIEnv belongs to one thread, so the transport keeps the JVM and asks for the current
        // thread's env at each use.
        JNIEnv* env = nullptr;
        if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
        ReportOnce("detached", "host: called from a thread the JVM does not know: empty result");
        return nullptr;
    }

    JavaVM* vm_ = nullptr;
    jobject loader_ = nullptr;  // global
    jmethodID loadClass_ = nullptr;
    std::map<std::string, HostClass> classes_;  // a map: a HostObject keeps a pointer to its class
    std::vector<HostObject> objects_;           // handle n is objects_[n - 1]
    std::set<std::string> reported_;
};
}  // namespace

std::unique_ptr<HostTransport> MakeJniHostTransport(JNIEnv* env, jobject classLoader) {
    return std::make_unique<JniHostTransport>(env, classLoader);
}
