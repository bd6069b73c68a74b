// The library's entry points: the load hook and what the host's renderer
// calls to drive the game (org.tiara.host.TiaraRenderer's native methods).
// The renderer's thread, the one that initialises the renderer, is the engine
// thread. A call from any other thread (the UI thread's touches, pause and
// resume) is queued and runs there at the start of the next frame.

#include <jni.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "HostClasses.h"
#include "engine/Engine.h"
#include "engine/HostGlue.h"
#include "engine/Log.h"
#include "engine/platform/jni/JniHelper.h"
#include "engine/platform/jni/JniHostChannel.h"

using namespace engine;

namespace {

// One engine and one host glue for the life of the library.
std::unique_ptr<Engine> theEngine;
std::unique_ptr<HostGlue> theGlue;

std::map<std::string, std::string> hostClassTable() {
    std::map<std::string, std::string> table;
    for (const HostClass& c : kHostClasses) table[c.role] = c.javaPath;
    return table;
}

// Set, by the renderer's thread, before its first initialisation begins: from
// then on calls from other threads (the UI thread's touches, pause, resume)
// wait for the engine thread instead of racing the launch.
std::atomic<bool> rendererStarting{false};

// Before the renderer started nothing runs frames, so the call is made now.
template <class F>
void onEngineThread(F&& fn) {
    if (!rendererStarting.load())
        fn();
    else
        Engine::current().runOnEngineThread(std::forward<F>(fn));
}

bool readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, std::vector<std::pair<int, Vec2>>& out) {
    if (!ids || !xs || !ys) return false;
    const jsize n = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) return false;
    const size_t count = static_cast<size_t>(n);
    std::vector<jint> id(count);
    std::vector<jfloat> x(count), y(count);
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    if (jni::clearPendingException(env)) return false;
    out.clear();
    for (size_t i = 0; i < count; ++i) out.push_back({int(id[i]), Vec2(x[i], y[i])});
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jni::onLoad(vm, hostClassPath("bridge").data());
    theEngine = std::make_unique<Engine>();
    theEngine->setHost(std::make_unique<JniHostChannel>(hostClassTable()));
    theGlue = std::make_unique<HostGlue>([] { return std::make_unique<GameApplication>(); });
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    theGlue.reset();
    theEngine.reset();
    rendererStarting = false;
    jni::onUnload();
}

// First call: frame size, the application object and the launch. Later calls
// (the GL context was made again): GL state forgotten, no scene rebuilt.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    if (width <= 0 || height <= 0) {
        log("Renderer initialised with a surface of %d x %d pixels; ignored", int(width), int(height));
        return;
    }
    rendererStarting = true;
    theGlue->rendererInit(int(width), int(height));
}

// One frame of exactly one frame interval.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeRender(JNIEnv*, jclass) {
    if (!theGlue->isStarted()) {
        static bool told = false;
        if (!told) log("Frame asked for before the renderer was initialised; skipped");
        told = true;
        return;
    }
    // Told once until a frame runs again, not sixty times a second.
    static std::atomic<bool> toldWrongThread{false};
    if (!Engine::current().isEngineThread()) {
        if (!toldWrongThread.exchange(true)) log("Frame asked for from a thread that is not the renderer's; skipped");
        return;
    }
    toldWrongThread = false;
    theGlue->step();
}

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; positions in view pixels,
// origin at the top left.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeTouches(JNIEnv* env, jclass, jint phase, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                             TouchPhase::Cancelled};
    std::vector<std::pair<int, Vec2>> pointers;
    if (phase < 0 || phase > 3 || !readTouches(env, ids, xs, ys, pointers)) {
        log("Touches with phase %d and unmatched pointer arrays; ignored", int(phase));
        return;
    }
    const TouchPhase touchPhase = kPhases[phase];
    onEngineThread([touchPhase, pointers] { theGlue->touches(touchPhase, pointers); });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeBackKey(JNIEnv*, jclass) {
    onEngineThread([] { theGlue->backKey(); });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeOnPause(JNIEnv*, jclass) {
    onEngineThread([] { theGlue->pause(); });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeOnResume(JNIEnv*, jclass) {
    onEngineThread([] { theGlue->resume(); });
}

// Where the settings file and captured pictures go, and where pictures,
// particle lists and sounds are found. Meant to be set before the renderer
// is initialised.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeSetWritablePath(JNIEnv* env, jclass, jstring dir) {
    if (std::optional<std::string> path = jni::toUtf8(env, dir))
        onEngineThread([path = *path] { Engine::current().files().setWritablePath(path); });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeAddSearchPath(JNIEnv* env, jclass, jstring dir) {
    if (std::optional<std::string> path = jni::toUtf8(env, dir))
        onEngineThread([path = *path] { Engine::current().files().addSearchPath(path); });
}

}  // extern "C"
