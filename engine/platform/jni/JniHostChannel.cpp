/*
 * Carries a host call, described wholly in text, to a static Java method. request finds the class
 * for the role, checks the arguments against the signature, looks up the method, makes the Java
 * strings, calls, and turns the result back into text. A refusal or failure gives nothing and is
 * logged once for each distinct problem. The mutex guards paths_ and reported_ and is never held
 * during a JNI call or a log line.
 */
#include "platform/jni/JniHostChannel.h"

#include <charconv>
#include <vector>

#include "core/Log.h"
#include "platform/jni/JniHelper.h"

namespace engine {

namespace {

// The parameters of a JNI signature, one type character each ('L' for a
// String, 'Z' boolean, 'I' int, 'F' float); the return type's first character
// comes back in `returns`. Other parameter types are not spoken.
bool parameterTypes(const std::string& signature, std::string& types, char& returns) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.empty() || signature[0] != '(') return false;
    size_t i = 1;
    // Each type character stands for the argument at the same index, which request relies on:
    // "(ILjava/lang/String;Z)V" gives ILZ and returns V.
    types.clear();
    while (i < signature.size() && signature[i] != ')') {
        const char t = signature[i];
        if (t == 'Z' || t == 'I' || t == 'F') {
            types += t;
            ++i;
        } else if (signature.compare(i, kString.size(), kString) == 0) {
            types += 'L';
            i += kString.size();
        } else {
            return false;
        }
    }
    // Refuses a missing ')' as well as a missing return type: for "(I)" i is 2, and index 3 is
    // past the end.
    if (i + 1 >= signature.size()) return false;
    returns = signature[i + 1];
    return true;
}

// A call's text argument as the primitive its parameter asks for.
bool primitiveArgument(char type, const std::string& text, jvalue& out) {
    if (type == 'Z') {
        // Only these two spellings pass; anything else is refused, not read as false.
        if (text != "true" && text != "false") return false;
        out.z = text == "true" ? JNI_TRUE : JNI_FALSE;
        return true;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (type == 'I') {
        int v = 0;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        // The whole text must be the number: "12x" stops before end, and empty text fails to
        // parse.
        if (ec != std::errc() || ptr != end) return false;
        out.i = jint(v);
        return true;
    }
    float v = 0;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end) return false;
    out.f = jfloat(v);
    return true;
}

// Calls a static method; its result as text ("" for void and for objects,
// which come back in `object`).
std::string callStatic(JNIEnv* env, jclass cls, jmethodID id, char returns, const jvalue* args, jobject* object) {
    switch (returns) {
        case 'V': env->CallStaticVoidMethodA(cls, id, args); return {};
        case 'Z': return env->CallStaticBooleanMethodA(cls, id, args) ? "true" : "false";
        case 'B': return std::to_string(env->CallStaticByteMethodA(cls, id, args));
        case 'C': return std::to_string(env->CallStaticCharMethodA(cls, id, args));
        case 'S': return std::to_string(env->CallStaticShortMethodA(cls, id, args));
        case 'I': return std::to_string(env->CallStaticIntMethodA(cls, id, args));
        case 'J': return std::to_string(env->CallStaticLongMethodA(cls, id, args));
        case 'F': return hostFloatText(env->CallStaticFloatMethodA(cls, id, args));
        case 'D': return std::to_string(env->CallStaticDoubleMethodA(cls, id, args));
        // Arrays land here too, since their type starts with '['. The caller must delete the local
        // reference.
        default: *object = env->CallStaticObjectMethodA(cls, id, args); return {};
    }
}

}  // namespace

std::string hostFloatText(float v) {
    // The shortest text that reads back as the same float, such as 0.1, with a point whatever the
    // locale; it fits in 32 characters with room to spare.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

void JniHostChannel::setClassPath(const std::string& role, const std::string& javaPath) {
    std::lock_guard lock(mutex_);
    paths_[role] = javaPath;
}

std::string JniHostChannel::classPath(const std::string& role) const {
    std::lock_guard lock(mutex_);
    auto it = paths_.find(role);
    return it == paths_.end() ? std::string() : it->second;
}

bool JniHostChannel::hasClass(const std::string& path) {
    JNIEnv* env = jni::getEnv();
    if (!env) return false;
    jclass found = jni::findClass(env, path);
    if (!found) return false;
    env->DeleteLocalRef(found);
    return true;
}

void JniHostChannel::reportOnce(const HostCall& call, const char* problem) {
    {
        std::lock_guard lock(mutex_);
        // The key is recorded before the line is logged, and the lock released: a log sink may
        // itself call the host, and if that fails the same way it ends here instead of recursing.
        if (!reported_.insert(call.role + " " + call.method + call.signature + " " + problem).second) return;
    }
    log("Host call %s %s%s: %s; ignored", call.role.c_str(), call.method.c_str(), call.signature.c_str(), problem);
}

void JniHostChannel::call(const HostCall& c) { request(c); }

std::optional<std::string> JniHostChannel::request(const HostCall& call) {
    const std::string path = classPath(call.role);
    if (path.empty()) return refuse(call, "no host class plays this role");
    std::string types;
    char returns = 'V';
    if (!parameterTypes(call.signature, types, returns) || types.size() != call.args.size())
        return refuse(call, "the arguments do not fit the signature");
    std::vector<jvalue> args(call.args.size());
    // Primitives are converted before any JNI lookup; the slots of strings are filled further
    // down, once their references exist.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] != 'L' && !primitiveArgument(types[i], call.args[i], args[i]))
            return refuse(call, "the arguments do not fit the signature");
    if (!call.instanceMethod.empty() && call.instanceSignature != "()V")
        return refuse(call, "only instance methods without arguments returning nothing are called");

    jni::StaticMethodInfo method;
    if (!jni::getStaticMethodInfo(method, path, call.method.c_str(), call.signature.c_str())) {
        if (!jni::javaVM()) return refuse(call, "no Java VM");
        // getStaticMethodInfo fails alike for a missing class and a missing method, so the class
        // is looked up again to tell which it was.
        if (!hasClass(path)) {
            // Said once for the class, not once for each of its methods.
            {
                std::lock_guard lock(mutex_);
                if (!reported_.insert("class " + path).second) return std::nullopt;
            }
            log("Host call %s %s%s: no class %s; this and every other call of the class are ignored", call.role.c_str(),
                call.method.c_str(), call.signature.c_str(), path.c_str());
            return std::nullopt;
        }
        return refuse(call, "no such method");
    }
    JNIEnv* env = method.env;

    std::vector<jstring> strings;
    bool outOfMemory = false;
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (types[i] != 'L') continue;
        jstring s = jni::newString(env, call.args[i]);
        if (!s) {
            outOfMemory = true;
            // Strings made so far are in the list and get released below.
            break;
        }
        strings.push_back(s);
        args[i].l = s;
    }

    bool threw = false;
    bool answered = false;
    std::string answer;
    if (outOfMemory) {
        jni::clearPendingException(env);
    } else {
        jobject result = nullptr;
        answer = callStatic(env, method.classID, method.methodID, returns, args.data(), &result);
        // Must come before the next JNI calls, most of which are not allowed with an exception
        // pending. The answer of a method that threw is meaningless and is dropped at the end.
        threw = jni::clearPendingException(env);
        answered = !threw;
        if (result && !threw && !call.instanceMethod.empty()) {
            jclass resultClass = env->GetObjectClass(result);
            jmethodID instance =
                env->GetMethodID(resultClass, call.instanceMethod.c_str(), call.instanceSignature.c_str());
            if (!instance) {
                jni::clearPendingException(env);
                reportOnce(call, "the returned object has no such instance method");
                // The static method has already run, yet the request counts as failed because its
                // second half could not.
                answered = false;
            } else {
                env->CallVoidMethod(result, instance);
                threw = jni::clearPendingException(env);
                answered = !threw;
            }
            env->DeleteLocalRef(resultClass);
        } else if (!result && !threw && !call.instanceMethod.empty()) {
            reportOnce(call, "the host returned no object");
            answered = false;
        }
        if (result) env->DeleteLocalRef(result);
    }

    // A natively attached thread has no returning Java frame to free local references, so they
    // would pile up until it detaches.
    for (jstring s : strings) env->DeleteLocalRef(s);
    env->DeleteLocalRef(method.classID);
    // Logged last, once the exception is cleared and the references released, since logging may
    // call back into Java.
    if (outOfMemory) reportOnce(call, "no memory for its arguments");
    if (threw) reportOnce(call, "the host method threw");
    if (!answered) return std::nullopt;
    return answer;
}

std::optional<std::string> JniHostChannel::refuse(const HostCall& call, const char* problem) {
    reportOnce(call, problem);
    return std::nullopt;
}

}  // namespace engine
