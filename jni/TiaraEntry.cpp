// The library's entry points: the load hook and what the host's renderer
// calls to drive the game (org.tiara.host.TiaraRenderer's native methods).
// The renderer's thread, the one that initialises the renderer, is the engine
// thread: it draws with GL ES 2 into the context current there. The library
// serialises its entries itself: pause and resume run at once on any thread,
// between frames; touches, the back key and size changes from another thread
// (a touch from the UI thread) are queued for the start of the next frame.
// Sound, the settings keys, log lines and message boxes go to host classes
// (docs/HOST.md).

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "HostClasses.h"
#include "host/Engine.h"
#include "host/HostGlue.h"
#include "core/Log.h"
#include "TiaraLibrary.h"
#include "platform/egl/CurrentContext.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/jni/HostAudioBackend.h"
#include "platform/jni/HostLogSink.h"
#include "platform/jni/HostSettings.h"
#include "platform/jni/JniHelper.h"
#include "platform/jni/JniHostChannel.h"

using namespace engine;

namespace {

// One engine and one host glue for the life of the library.
std::unique_ptr<Engine> theEngine;
std::unique_ptr<HostGlue> theGlue;
HostLogSink theLogSink;  // never destroyed before the log lets go of it (see leaveAtExit)
// Whether the host named its writable directory (nativeSetWritablePath).
bool writableGiven = false;
// Whether the GL ES 2 renderer runs; until a context was current at a
// renderer init, frames are stepped but not drawn.
bool drawing = false;

std::map<std::string, std::string> hostClassTable() {
    std::map<std::string, std::string> table;
    for (const HostClass& c : kHostClasses) table[c.role] = c.javaPath;
    return table;
}

// The library is entered by one thread at a time. The host's renderer thread
// runs frames while its activity's thread may pause or resume the game; every
// entry that runs game code holds this lock, so a pause waits for the frame
// being drawn to end and then runs at once, even if no frame comes after it.
// Recursive: a host method the library calls may call a native entry back on
// the same thread.
std::recursive_mutex entryLock;
using EntryGuard = std::lock_guard<std::recursive_mutex>;

// Set, by the renderer's thread, before its first initialisation begins: from
// then on game input from other threads (the UI thread's touches) waits for
// the engine thread's next frame instead of racing it.
std::atomic<bool> rendererStarting{false};

// Before the renderer started nothing runs frames, so the call is made now.
template <class F>
void onEngineThread(F&& fn) {
    EntryGuard entry(entryLock);
    if (!rendererStarting.load())
        fn();
    else
        theGlue->runOnEngineThread(std::forward<F>(fn));
}

void startDrawing() {
    if (drawing) return;
    Engine& engine = Engine::current();
    if (std::unique_ptr<Renderer> renderer = makeGlesRenderer(engine.textures(), engine.atlas())) {
        engine.setRenderer(std::move(renderer));
        drawing = true;
    } else {
        log("No GL ES 2 context is current on the renderer's thread; frames are not drawn");
    }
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

// A frame on the library's own monotonic clock, or on the frame time the host
// hands in (Choreographer's frameTimeNanos, System.nanoTime()'s clock): the game
// advances by the whole 1/60 s steps real time has made, then the frame is drawn.
void renderFrame(const std::int64_t* frameTimeNanoseconds) {
    EntryGuard entry(entryLock);
    if (!theGlue->isStarted()) {
        static bool told = false;
        if (!told) log("Frame asked for before the renderer was initialised; skipped");
        told = true;
        return;
    }
    // Told once until a frame runs again, not sixty times a second.
    static std::atomic<bool> toldWrongThread{false};
    if (!theGlue->isEngineThread()) {
        if (!toldWrongThread.exchange(true)) log("Frame asked for from a thread that is not the renderer's; skipped");
        return;
    }
    toldWrongThread = false;
    if (frameTimeNanoseconds)
        theGlue->renderAt(*frameTimeNanoseconds);
    else
        theGlue->render();
}

// At the process's exit the Java VM may be gone, so nothing may call it: the
// game is left as it is (the process ends anyway) instead of being torn down.
void leaveAtExit() {
    setLogSink(nullptr);
    (void)theGlue.release();
    (void)theEngine.release();
}

}  // namespace

HostGlue& tiaraGlue() { return *theGlue; }
std::recursive_mutex& tiaraEntryLock() { return entryLock; }

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jni::onLoad(vm, hostClassPath("bridge").data());
    theEngine = std::make_unique<Engine>();
    theEngine->setHost(std::make_unique<JniHostChannel>(hostClassTable()));
    theEngine->setSettings(std::make_unique<HostSettings>(*theEngine));
    theEngine->audio().setBackend(std::make_unique<HostAudioBackend>(*theEngine));
    setLogSink(&theLogSink);
    theGlue = std::make_unique<HostGlue>([] { return std::make_unique<GameApplication>(); });
    // A host that makes a new context and skips nativeInit gets its pictures
    // uploaded again instead of a crash in the GL driver.
    theGlue->setContextProbe(currentEglContext);
    static bool exitHandled = false;
    if (!exitHandled) std::atexit(leaveAtExit);
    exitHandled = true;
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    EntryGuard entry(entryLock);
    if (auto* audio = theEngine ? dynamic_cast<HostAudioBackend*>(&theEngine->audio().backend()) : nullptr)
        audio->stopEverything();
    theGlue.reset();
    theEngine.reset();
    setLogSink(nullptr);
    rendererStarting = false;
    drawing = false;
    writableGiven = false;
    jni::onUnload();
}

// Surface created. First call: frame size, the application object and the
// launch. Later calls (the GL context was made again): GL state forgotten, the
// new size taken, no scene rebuilt.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    if (width <= 0 || height <= 0) {
        log("Renderer initialised with a surface of %d x %d pixels; ignored", int(width), int(height));
        return;
    }
    EntryGuard entry(entryLock);
    if (!theGlue->isStarted() && !writableGiven)
        log("No writable directory was given before the renderer init (nativeSetWritablePath); \"Image_Save.png\" "
            "goes to the process's working directory, where a phone cannot write it");
    rendererStarting = true;
    startDrawing();
    theGlue->rendererInit(int(width), int(height));
}

// Surface changed: the frame takes the new size at once.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                              jint height) {
    if (width <= 0 || height <= 0) {
        log("Surface changed to %d x %d pixels; ignored", int(width), int(height));
        return;
    }
    onEngineThread([w = int(width), h = int(height)] { theGlue->surfaceChanged(w, h); });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeRender(JNIEnv*, jclass) { renderFrame(nullptr); }

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeRenderAt(JNIEnv*, jclass, jlong frameTimeNanos) {
    const std::int64_t at = frameTimeNanos;
    renderFrame(&at);
}

// A motion event as the host's view got it: the masked action, the action
// index and every pointer's id and position in view pixels.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeMotionEvent(JNIEnv* env, jclass, jint action,
                                                                           jint actionIndex, jintArray ids,
                                                                           jfloatArray xs, jfloatArray ys) {
    std::vector<std::pair<int, Vec2>> pointers;
    if (!readTouches(env, ids, xs, ys, pointers)) {
        log("Motion event %d with unmatched pointer arrays; ignored", int(action));
        return;
    }
    // A malformed one is refused and logged, once for each kind, by the glue.
    onEngineThread(
        [action = int(action), index = int(actionIndex), pointers] { theGlue->motionEvent(action, index, pointers); });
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

// The activity paused or resumed: run at once on whichever thread the host
// calls from (its own onPause, or queued onto the renderer's thread), between
// frames. Neither touches GL, so no context need be current.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeOnPause(JNIEnv*, jclass) {
    EntryGuard entry(entryLock);
    theGlue->pause();
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeOnResume(JNIEnv*, jclass) {
    EntryGuard entry(entryLock);
    theGlue->resume();
}

// Where captured pictures go, and where pictures, particle lists and sounds
// are found. Meant to be set before the renderer is initialised.
JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeSetWritablePath(JNIEnv* env, jclass, jstring dir) {
    if (std::optional<std::string> path = jni::toUtf8(env, dir))
        onEngineThread([path = *path] {
            writableGiven = true;
            Engine::current().files().setWritablePath(path);
        });
}

JNIEXPORT void JNICALL Java_org_tiara_host_TiaraRenderer_nativeAddSearchPath(JNIEnv* env, jclass, jstring dir) {
    if (std::optional<std::string> path = jni::toUtf8(env, dir))
        onEngineThread([path = *path] { Engine::current().files().addSearchPath(path); });
}

}  // extern "C"
