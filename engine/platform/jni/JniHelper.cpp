/*
 * Reaches Java from native threads. onLoad must come first: it stores the VM, then a class loader
 * that findClass uses from then on. getEnv supplies the environment the other functions work with
 * and attaches the calling thread on demand. Lookups return local references and clear the
 * exceptions they raise. Strings pass through UTF-16, because the UTF-8 of JNI's own string
 * functions encodes some characters differently.
 */
#include "platform/jni/JniHelper.h"

#include <string>

namespace engine::jni {

namespace {

// The VM is one per process, handed over once by the load hook.
JavaVM* theVM = nullptr;
jobject theClassLoader = nullptr;  // global reference, or null: plain FindClass
jmethodID theLoadClass = nullptr;  // ClassLoader.loadClass(String)

// Detaches, when the thread ends, a thread that getEnv attached.
struct AttachedThread {
    // Set only by getEnv: a thread attached by someone else is not detached here.
    bool attached = false;
    ~AttachedThread() {
        if (attached && theVM) theVM->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// Null for a class of the boot loader, which Java reports as null; onLoad then tries the thread's
// context loader.
jobject classLoaderOfClass(JNIEnv* env, jclass cls) {
    jclass classClass = env->GetObjectClass(cls);
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getClassLoader ? env->CallObjectMethod(cls, getClassLoader) : nullptr;
    clearPendingException(env);
    env->DeleteLocalRef(classClass);
    return loader;
}

jobject contextClassLoader(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (!threadClass) {
        clearPendingException(env);
        return nullptr;
    }
    jobject loader = nullptr;
    jmethodID currentThread = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader = env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (currentThread && getLoader) {
        jobject thread = env->CallStaticObjectMethod(threadClass, currentThread);
        if (thread) {
            loader = env->CallObjectMethod(thread, getLoader);
            env->DeleteLocalRef(thread);
        }
    }
    clearPendingException(env);
    env->DeleteLocalRef(threadClass);
    return loader;
}

void keepClassLoader(JNIEnv* env, jobject loader) {
    if (!loader) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (loadClass) {
        // The global reference outlives the load hook and is usable from every thread, which the
        // local one is not. Loader and method id are set together, so findClass needs to test only
        // the loader.
        theClassLoader = env->NewGlobalRef(loader);
        theLoadClass = loadClass;
    }
    clearPendingException(env);
    if (loaderClass) env->DeleteLocalRef(loaderClass);
}

// Writes one to four bytes, with six bits in each byte after the first: U+20AC becomes E2 82 AC.
// The caller has already replaced lone surrogates, so none is encoded here.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

void onLoad(JavaVM* vm, const char* anchorClassPath) {
    // Stored first because getEnv reads it.
    theVM = vm;
    JNIEnv* env = getEnv();
    if (!env) return;
    jobject loader = nullptr;
    if (anchorClassPath) {
        if (jclass anchor = env->FindClass(anchorClassPath)) {
            loader = classLoaderOfClass(env, anchor);
            env->DeleteLocalRef(anchor);
        } else {
            clearPendingException(env);
        }
    }
    if (!loader) loader = contextClassLoader(env);
    keepClassLoader(env, loader);
    if (loader) env->DeleteLocalRef(loader);
}

void onUnload() {
    // The environment must be fetched before theVM is cleared, as DeleteGlobalRef needs one.
    if (JNIEnv* env = getEnv(); env && theClassLoader) env->DeleteGlobalRef(theClassLoader);
    theClassLoader = nullptr;
    theLoadClass = nullptr;
    theVM = nullptr;
}

JavaVM* javaVM() { return theVM; }

JNIEnv* getEnv() {
    if (!theVM) return nullptr;
    void* env = nullptr;
    const jint status = theVM->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; other failures, such as an unsupported
    // JNI version, end here.
    if (status != JNI_EDETACHED) return nullptr;
    if (theVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    // Touching the thread_local also registers its destructor, which detaches this thread when it
    // ends.
    attachedThread.attached = true;
    return static_cast<JNIEnv*>(env);
}

bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass findClass(JNIEnv* env, std::string_view path) {
    if (!theClassLoader) {
        jclass cls = env->FindClass(std::string(path).c_str());
        if (!cls) clearPendingException(env);
        return cls;
    }
    // loadClass takes the name with dots where FindClass takes slashes: org/example/Name becomes
    // org.example.Name.
    std::string dotted(path);
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring name = newString(env, dotted);
    if (!name) {
        clearPendingException(env);
        return nullptr;
    }
    jobject cls = env->CallObjectMethod(theClassLoader, theLoadClass, name);
    env->DeleteLocalRef(name);
    if (clearPendingException(env)) {
        if (cls) env->DeleteLocalRef(cls);
        return nullptr;
    }
    return static_cast<jclass>(cls);
}

bool getStaticMethodInfo(StaticMethodInfo& info, std::string_view classPath, const char* method,
                         const char* signature) {
    // Cleared up front so a failed lookup leaves no stale references from an earlier use.
    info = {};
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = findClass(env, classPath);
    if (!cls) return false;
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        clearPendingException(env);
        env->DeleteLocalRef(cls);
        return false;
    }
    info = {env, cls, id};
    return true;
}

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for the result: no sequence yields more units than it has bytes, four bytes giving at
    // most two.
    out.reserve(in.size());
    constexpr char32_t kReplacement = 0xFFFD;
    size_t i = 0;
    while (i < in.size()) {
        const unsigned char lead = static_cast<unsigned char>(in[i]);
        int length = 0;
        char32_t c = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // smallest is the lowest code point that needs this many bytes, which exposes overlong
            // forms: E0 80 80 decodes to 0, below 0x800, and is replaced.
            length = 2, c = lead & 0x1F, smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, smallest = 0x10000;
        }
        if (length == 0) {  // a stray continuation byte or a lead that no text uses
            out += char16_t(kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        // Stops before a byte that does not continue the character, leaving it to be read as the
        // next lead: E2 82 41 gives U+FFFD and then A.
        while (taken < length && i + taken < in.size() && (static_cast<unsigned char>(in[i + taken]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(in[i + taken]) & 0x3F);
            ++taken;
        }
        i += taken;
        if (taken < length || c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += char16_t(kReplacement);
        } else if (c >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 (bytes F0 9F 98 80) leaves 0xF600, whose upper
            // ten bits give D83D and lower ten DE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // The reverse of the split in utf8ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // an unpaired surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring newString(JNIEnv* env, std::string_view utf8) {
    const std::u16string text = utf8ToUtf16(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), jsize(text.size()));
}

std::optional<std::string> toUtf8(JNIEnv* env, jstring text) {
    if (!text) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    std::u16string units(size_t(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    // Empty text rather than nothing, which is kept for a null reference.
    if (clearPendingException(env)) return std::string();
    return utf16ToUtf8(units);
}

}  // namespace engine::jni
