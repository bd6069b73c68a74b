#pragma once
// The engine's way into the Java VM: the VM handed over by the library's load
// hook, an environment for the calling thread (attached when needed), class
// and static-method lookups, and strings in both directions.
//
// Classes are found through the application's class loader, kept when the
// library was loaded: a plain lookup from a thread attached later would only
// see the system's classes. A failed lookup clears the Java exception it
// raised, so the caller can go on as if nothing happened.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine::jni {

// From the load hook. Keeps the class loader of `anchorClassPath` (a class of
// the application, found now with the loading class's loader), or else the
// loading thread's context class loader.
void onLoad(JavaVM* vm, const char* anchorClassPath);
// Forgets the VM and the class loader (the unload hook).
void onUnload();
JavaVM* javaVM();

// The calling thread's environment, attaching the thread to the VM when it
// is not yet; a thread attached here is detached when it ends. Null without a VM.
JNIEnv* getEnv();

// True (and the exception cleared) when a Java exception was pending.
bool clearPendingException(JNIEnv* env);

// A local reference to the class at `path` ("org/example/Name"), or null with
// no exception left pending.
jclass findClass(JNIEnv* env, std::string_view path);

struct StaticMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};
// Finds a static method by class path, name and JNI signature. On failure
// returns false with nothing to delete and no exception pending.
bool getStaticMethodInfo(StaticMethodInfo& info, std::string_view classPath, const char* method, const char* signature);

// A new Java string from UTF-8 text (malformed bytes become U+FFFD), as a
// local reference the caller deletes; null if the VM is out of memory.
jstring newString(JNIEnv* env, std::string_view utf8);
// The text of a Java string as UTF-8; nothing for a null reference.
std::optional<std::string> toUtf8(JNIEnv* env, jstring text);

// Kept for tests: UTF-8 <-> UTF-16 as the two string functions do it.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine::jni
