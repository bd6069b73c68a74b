// The native callbacks of the host's JNI bridge class (org.tiara.host.TiaraBridge).

#include <jni.h>

#include <optional>
#include <string>

#include "HostCallbacks.h"
#include "engine/platform/jni/JniHelper.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraBridge_isAdColonyAdAvailable(JNIEnv*, jclass) {
    HostCallbacks::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraBridge_AdColonyVideoShown(JNIEnv*, jclass) {
    HostCallbacks::AdColonyVideoShown();
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraBridge_saveShareCallback(JNIEnv*, jclass) {
    HostCallbacks::saveShareCallback();
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraBridge_ScaleMyView(JNIEnv* env, jclass, jstring text) {
    const std::optional<std::string> utf8 = engine::jni::toUtf8(env, text);
    HostCallbacks::ScaleMyView(utf8 ? utf8->c_str() : nullptr);
}

}  // extern "C"
