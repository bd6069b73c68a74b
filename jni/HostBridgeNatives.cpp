// The native callbacks of the host's JNI bridge class (org.tiara.host.TiaraBridge).
// Each is kept until the game has launched, so one that comes before the
// first renderer init is not lost; after that it runs on the renderer's
// thread (at once when called there, never during another thread's pause).

#include <jni.h>

#include <optional>
#include <string>

#include "HostCallbacks.h"
#include "TiaraLibrary.h"
#include "platform/jni/JniHelper.h"

namespace {
using EntryGuard = std::lock_guard<std::recursive_mutex>;
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraBridge_isAdColonyAdAvailable(JNIEnv*, jclass) {
    EntryGuard entry(tiaraEntryLock());
    tiaraGlue().post([] { HostCallbacks::isAdColonyAdAvailable(); });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraBridge_AdColonyVideoShown(JNIEnv*, jclass) {
    EntryGuard entry(tiaraEntryLock());
    tiaraGlue().post([] { HostCallbacks::AdColonyVideoShown(); });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraBridge_saveShareCallback(JNIEnv*, jclass) {
    EntryGuard entry(tiaraEntryLock());
    tiaraGlue().post([] { HostCallbacks::saveShareCallback(); });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraBridge_ScaleMyView(JNIEnv* env, jclass, jstring text) {
    EntryGuard entry(tiaraEntryLock());
    tiaraGlue().post(
        [utf8 = engine::jni::toUtf8(env, text)] { HostCallbacks::ScaleMyView(utf8 ? utf8->c_str() : nullptr); });
}

}  // extern "C"
