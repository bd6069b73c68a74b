#include "engine/platform/jni/JniHostChannel.h"

#include <vector>

#include "engine/Log.h"
#include "engine/platform/jni/JniHelper.h"

namespace engine {

namespace {

// The parameters of a JNI signature, when every one is a String; the return
// type's first character comes back in `returns`.
bool stringParameters(const std::string& signature, size_t& count, char& returns) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.empty() || signature[0] != '(') return false;
    size_t i = 1;
    count = 0;
    while (i < signature.size() && signature[i] != ')') {
        if (signature.compare(i, kString.size(), kString) != 0) return false;
        i += kString.size();
        ++count;
    }
    if (i + 1 >= signature.size()) return false;
    returns = signature[i + 1];
    return true;
}

// Calls a static method and drops whatever it returns.
void callStatic(JNIEnv* env, jclass cls, jmethodID id, char returns, const jvalue* args, jobject* object) {
    switch (returns) {
        case 'V': env->CallStaticVoidMethodA(cls, id, args); break;
        case 'Z': env->CallStaticBooleanMethodA(cls, id, args); break;
        case 'B': env->CallStaticByteMethodA(cls, id, args); break;
        case 'C': env->CallStaticCharMethodA(cls, id, args); break;
        case 'S': env->CallStaticShortMethodA(cls, id, args); break;
        case 'I': env->CallStaticIntMethodA(cls, id, args); break;
        case 'J': env->CallStaticLongMethodA(cls, id, args); break;
        case 'F': env->CallStaticFloatMethodA(cls, id, args); break;
        case 'D': env->CallStaticDoubleMethodA(cls, id, args); break;
        default: *object = env->CallStaticObjectMethodA(cls, id, args); break;
    }
}

}  // namespace

void JniHostChannel::setClassPath(const std::string& role, const std::string& javaPath) {
    std::lock_guard lock(mutex_);
    paths_[role] = javaPath;
}

std::string JniHostChannel::classPath(const std::string& role) const {
    std::lock_guard lock(mutex_);
    auto it = paths_.find(role);
    return it == paths_.end() ? std::string() : it->second;
}

void JniHostChannel::reportOnce(const HostCall& call, const char* problem) {
    {
        std::lock_guard lock(mutex_);
        if (!reported_.insert(call.role + " " + call.method + call.signature + " " + problem).second) return;
    }
    log("Host call %s %s%s: %s; ignored", call.role.c_str(), call.method.c_str(), call.signature.c_str(), problem);
}

void JniHostChannel::call(const HostCall& call) {
    const std::string path = classPath(call.role);
    if (path.empty()) return reportOnce(call, "no host class plays this role");
    size_t parameterCount = 0;
    char returns = 'V';
    if (!stringParameters(call.signature, parameterCount, returns) || parameterCount != call.args.size())
        return reportOnce(call, "the arguments do not fit the signature");
    if (!call.instanceMethod.empty() && call.instanceSignature != "()V")
        return reportOnce(call, "only instance methods without arguments returning nothing are called");

    jni::StaticMethodInfo method;
    if (!jni::getStaticMethodInfo(method, path, call.method.c_str(), call.signature.c_str()))
        return reportOnce(call, jni::javaVM() ? "no such method" : "no Java VM");
    JNIEnv* env = method.env;

    std::vector<jvalue> args(call.args.size());
    std::vector<jstring> strings;
    bool outOfMemory = false;
    for (size_t i = 0; i < call.args.size(); ++i) {
        jstring s = jni::newString(env, call.args[i]);
        if (!s) {
            outOfMemory = true;
            break;
        }
        strings.push_back(s);
        args[i].l = s;
    }

    bool threw = false;
    if (outOfMemory) {
        jni::clearPendingException(env);
    } else {
        jobject result = nullptr;
        callStatic(env, method.classID, method.methodID, returns, args.data(), &result);
        threw = jni::clearPendingException(env);
        if (result && !threw && !call.instanceMethod.empty()) {
            jclass resultClass = env->GetObjectClass(result);
            jmethodID instance = env->GetMethodID(resultClass, call.instanceMethod.c_str(), call.instanceSignature.c_str());
            if (!instance) {
                jni::clearPendingException(env);
                reportOnce(call, "the returned object has no such instance method");
            } else {
                env->CallVoidMethod(result, instance);
                threw = jni::clearPendingException(env);
            }
            env->DeleteLocalRef(resultClass);
        } else if (!result && !threw && !call.instanceMethod.empty()) {
            reportOnce(call, "the host returned no object");
        }
        if (result) env->DeleteLocalRef(result);
    }

    for (jstring s : strings) env->DeleteLocalRef(s);
    env->DeleteLocalRef(method.classID);
    if (outOfMemory) reportOnce(call, "no memory for its arguments");
    if (threw) reportOnce(call, "the host method threw");
}

}  // namespace engine
