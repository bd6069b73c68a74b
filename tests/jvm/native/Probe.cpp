// What the JVM host test reads from inside the library and the game calls it
// makes on demand: the native methods of org.tiara.jvmtest.Probe. Compiled
// only into the test build of the library (tiara_jvmtest).

#include <jni.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameApplication.h"
#include "HostClasses.h"
#include "SharedState.h"
#include "demoClass.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "nodes/Layer.h"
#include "core/Random.h"
#include "render/TextureCache.h"
#include "platform/egl/HeadlessContext.h"
#include "platform/jni/HostSettings.h"
#include "platform/jni/JniHelper.h"
#include "platform/jni/JniHostChannel.h"

using namespace engine;

namespace {

// Everything observable, as one line per event.
class EventRecorder : public EngineListener {
public:
    // The lock lets one thread add an event while another takes the list.
    void record(std::string line) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(line));
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        // Moves the whole list out and leaves an empty one under a single lock, so an event lands
        // in exactly one result and a second call straight after returns nothing.
        return std::exchange(events_, {});
    }

    void onLog(const std::string& text) override { record("log " + text); }
    void onMessageBox(const std::string& title, const std::string& text) override {
        record("messageBox " + title + "|" + text);
    }
    void onSetting(const char* op, const std::string& key, const std::string& valueJson) override {
        // An empty key stands for an operation without one, and the line then ends after the
        // operation: op "x" alone gives "setting x", while op "x" with key "k" and value "1" gives
        // "setting x k 1".
        record(std::string("setting ") + op + (key.empty() ? "" : " " + key + " " + valueJson));
    }
    // Keeps the operation only; the other arguments are left out of the line, so a test can't tell
    // two tracks apart.
    void onMusic(const char* op, const std::string&, bool, float) override { record(std::string("music ") + op); }
    void onSceneRequested(const char* kind, float, Scene*) override { record(std::string("scene ") + kind); }
    void onSceneRunning(Scene*) override { record("sceneRunning"); }

private:
    std::mutex mutex_;
    std::vector<std::string> events_;
};

// One list for the engine's events and for the touch and back key recorders below, so a test sees
// them all in the order they were recorded. Its address is also what the engine is asked about
// before it is added as a listener.
EventRecorder recorder;

std::string designPoint(const Touch* t) {
    char text[64];
    // %g keeps six significant digits and drops trailing zeros: finger 0 at (512.5, 384) reads "0
    // (512.5,384)", and 1023.12345 becomes 1023.12. Expected texts in a test must be rounded the
    // same way.
    std::snprintf(text, sizeof text, "%d (%g,%g)", t->id(), t->location().x, t->location().y);
    return text;
}

// Claims every touch before the game's delegates, so the test's touches
// change nothing in the game.
class TouchRecorder : public TargetedTouchDelegate {
public:
    bool touchBegan(Touch* t) override {
        recorder.record("input began " + designPoint(t));
        return true;
    }
    void touchMoved(Touch* t) override { recorder.record("input moved " + designPoint(t)); }
    void touchEnded(Touch* t) override { recorder.record("input ended " + designPoint(t)); }
    void touchCancelled(Touch* t) override { recorder.record("input cancelled " + designPoint(t)); }
};

TouchRecorder touchRecorder;

// Unlike the two recorders above, an instance is owned by the scene it is added to and goes away
// with it.
class BackKeyRecorder : public Layer {
public:
    void keyBackClicked() override { recorder.record("input back"); }
};

// The game's host calls by name; the argument is the one text or number some take.
struct Operation {
    const char* name;
    std::function<void(const std::string&)> run;
};

// Built on the first call and never changed after, so the pointers findOperation hands out stay
// valid. Flags are true for the exact text "true" and false for any other; the numeric argument
// goes through strtol, which gives 0 for text that is no number.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> table = {
        {"getInstance", [](const std::string&) { demoClass::getInstance(); }},
        {"ORBPromotion_ShowMoreButton", [](const std::string&) { demoClass::ORBPromotion_ShowMoreButton(); }},
        {"ORBPromotion_HideMoreButton", [](const std::string&) { demoClass::ORBPromotion_HideMoreButton(); }},
        {"ORBPromotion_ShowHomeScreenPopup",
         [](const std::string& a) { demoClass::ORBPromotion_ShowHomeScreenPopup(a == "true"); }},
        {"Show_Banner", [](const std::string&) { demoClass::Show_Banner(); }},
        {"Hide_Banner", [](const std::string&) { demoClass::Hide_Banner(); }},
        {"My_LanguageCodeIs",
         [](const std::string& a) { demoClass::My_LanguageCodeIs(int(std::strtol(a.c_str(), nullptr, 10))); }},
        {"setMultiTouchOn", [](const std::string& a) { demoClass::setMultiTouchOn(a == "true"); }},
        {"openURL", [](const std::string& a) { GameApplication::instance()->openURL(a); }},
        {"ShowFullScreenAd", [](const std::string&) { demoClass::ShowFullScreenAd(); }},
        {"ShowAdColonyAd", [](const std::string&) { demoClass::ShowAdColonyAd(); }},
        {"Open_Share_Sheet", [](const std::string&) { demoClass::Open_Share_Sheet(); }},
        {"saveToGallry", [](const std::string& a) { demoClass::saveToGallry(a); }},
        {"StartRecording", [](const std::string& a) { demoClass::StartRecording(a); }},
        {"StopRecording", [](const std::string&) { demoClass::StopRecording(); }},
        {"Initialize_AdmobBanner", [](const std::string&) { demoClass::Initialize_AdmobBanner(); }},
        {"LoadORBPromotion", [](const std::string&) { demoClass::LoadORBPromotion(); }},
    };
    return table;
}

// Compares the characters, case included, and gives null for a name the table doesn't have; the
// caller has to check.
const Operation* findOperation(const std::string& name) {
    for (const Operation& op : operations())
        if (name == op.name) return &op;
    return nullptr;
}

// A string that converts to no value becomes the empty string, so callers need no check of their
// own.
std::string text(JNIEnv* env, jstring s) { return jni::toUtf8(env, s).value_or(""); }

// Returns null when the array can't be made, with the Java exception left pending for the caller
// in Java.
jobjectArray strings(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(jsize(lines.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    for (size_t i = 0; array && i < lines.size(); ++i) {
        jstring s = jni::newString(env, lines[i]);
        env->SetObjectArrayElement(array, jsize(i), s);
        // Released inside the loop, so the number of local references stays the same however many
        // lines there are. Otherwise each line would hold one until the native method returns, and
        // the JVM guarantees room for only a few.
        env->DeleteLocalRef(s);
    }
    return array;
}

// Java bytes are signed and the bits are copied as they are, so a colour value of 255 arrives as
// -1 and the reader must mask it with 0xff.
jbyteArray bytes(JNIEnv* env, const std::vector<uint8_t>& data) {
    jbyteArray array = env->NewByteArray(jsize(data.size()));
    if (array) env->SetByteArrayRegion(array, 0, jsize(data.size()), reinterpret_cast<const jbyte*>(data.data()));
    return array;
}

// The headless GL context a thread of the test made current: it stands for
// the context a phone's GL surface view makes current on its renderer thread.
std::unique_ptr<HeadlessContext>& threadContext() {
    // Each thread has its own slot, empty at first and destroyed when that thread ends.
    thread_local std::unique_ptr<HeadlessContext> context;
    return context;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_tiara_jvmtest_Probe_startRecording(JNIEnv*, jclass) {
    Engine& engine = Engine::current();
    // The check makes repeated calls harmless; a second registration could write every event
    // twice.
    if (!engine.hasListener(&recorder)) engine.addListener(&recorder);
    // Throws away what was recorded so far, touches and back keys included, since those reach the
    // recorder without the listener.
    recorder.take();
}

JNIEXPORT jobjectArray JNICALL Java_org_tiara_jvmtest_Probe_takeEvents(JNIEnv* env, jclass) {
    // Taking empties the list, so the next call returns only newer events; with none the array is
    // empty, not null.
    return strings(env, recorder.take());
}

JNIEXPORT jfloatArray JNICALL Java_org_tiara_jvmtest_Probe_sceneState(JNIEnv* env, jclass) {
    Scene* scene = director().runningScene();
    // An empty array means no scene is running. Otherwise the four values are anchor x, anchor y,
    // scale x and scale y, in that order.
    if (!scene) return env->NewFloatArray(0);
    const jfloat state[4] = {scene->anchorPoint().x, scene->anchorPoint().y, scene->scaleX(), scene->scaleY()};
    jfloatArray array = env->NewFloatArray(4);
    if (array) env->SetFloatArrayRegion(array, 0, 4, state);
    return array;
}

JNIEXPORT jlong JNICALL Java_org_tiara_jvmtest_Probe_runningSceneId(JNIEnv*, jclass) {
    // The scene's address serves as its identity, and 0 means no scene. It is good for comparing
    // only, and a later scene may get the address of one already freed. Going through intptr_t
    // makes the widening to 64 bits right on 32-bit machines too.
    return jlong(reinterpret_cast<intptr_t>(director().runningScene()));
}

JNIEXPORT jboolean JNICALL Java_org_tiara_jvmtest_Probe_makeHeadlessContextCurrent(JNIEnv*, jclass, jint width,
                                                                                   jint height) {
    std::unique_ptr<HeadlessContext>& context = threadContext();
    // The new context is created before the assignment destroys this thread's previous one. If
    // creation fails the slot is left empty, the method returns false, and readFramePixels then
    // gives an empty array.
    context = HeadlessContext::create(int(width), int(height));
    return context && context->makeCurrent();
}

JNIEXPORT jbyteArray JNICALL Java_org_tiara_jvmtest_Probe_readFramePixels(JNIEnv* env, jclass) {
    std::vector<uint8_t> rgba;
    // Has to run on the thread that made the context current: another thread finds its own slot
    // empty and gets an empty array.
    if (!threadContext() || !threadContext()->readPixels(rgba)) return env->NewByteArray(0);
    return bytes(env, rgba);
}

JNIEXPORT jbyteArray JNICALL Java_org_tiara_jvmtest_Probe_readPng(JNIEnv* env, jclass, jstring path, jintArray size) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // On failure the result is empty and the caller's size array keeps its old contents.
    if (!decodePng(text(env, path), width, height, rgba)) return env->NewByteArray(0);
    const jint wh[2] = {width, height};
    // The size is optional: a null array or one with fewer than two elements is skipped, as
    // writing past its end would raise a Java exception.
    if (size && env->GetArrayLength(size) >= 2) env->SetIntArrayRegion(size, 0, 2, wh);
    return bytes(env, rgba);
}

JNIEXPORT void JNICALL Java_org_tiara_jvmtest_Probe_seedRandom(JNIEnv*, jclass, jlong seed) {
    // The cast keeps the bits, so a negative seed is valid too: -1 becomes the largest 64-bit
    // value.
    seedRandom(uint64_t(seed));
}

// "role javaPath" for every role the library calls a host class in.
JNIEXPORT jobjectArray JNICALL Java_org_tiara_jvmtest_Probe_hostClassTable(JNIEnv* env, jclass) {
    std::vector<std::string> rows;
    for (const HostClass& c : kHostClasses) rows.push_back(std::string(c.role) + " " + c.javaPath);
    // The renderer class is not in the table, so its row is added by hand, last.
    rows.push_back(std::string("renderer ") + kHostRendererClass);
    return strings(env, rows);
}

JNIEXPORT jint JNICALL Java_org_tiara_jvmtest_Probe_settingsWaiting(JNIEnv*, jclass) {
    auto* store = dynamic_cast<HostSettings*>(&settings());
    // -1 says the settings in use are not the host-backed kind, which keeps that case apart from
    // 0, nothing waiting.
    return store ? jint(store->waitingCount()) : -1;
}

JNIEXPORT jint JNICALL Java_org_tiara_jvmtest_Probe_scalePixels(JNIEnv*, jclass) { return ScalePixels; }

JNIEXPORT jboolean JNICALL Java_org_tiara_jvmtest_Probe_isAdcolonyAdAvailable(JNIEnv*, jclass) {
    return demoClass::isAdcolonyAdAvailable();
}

JNIEXPORT jdouble JNICALL Java_org_tiara_jvmtest_Probe_elapsedTime(JNIEnv*, jclass) { return director().elapsedTime(); }

JNIEXPORT jlong JNICALL Java_org_tiara_jvmtest_Probe_frameCount(JNIEnv*, jclass) {
    return jlong(director().frameCount());
}

JNIEXPORT jboolean JNICALL Java_org_tiara_jvmtest_Probe_isAnimating(JNIEnv*, jclass) {
    return director().isAnimating();
}

JNIEXPORT jboolean JNICALL Java_org_tiara_jvmtest_Probe_bridgeCall(JNIEnv* env, jclass, jstring name,
                                                                   jstring argument) {
    const Operation* op = findOperation(text(env, name));
    if (!op) {
        std::fprintf(stderr, "Probe: no operation %s\n", text(env, name).c_str());
        // A misspelt name stops the test run at once; returning instead would look like an
        // operation that made no host call.
        std::abort();
    }
    op->run(text(env, argument));
    // ExceptionCheck looks without clearing, so an exception the operation left pending is raised
    // in the Java caller when this method returns.
    return env->ExceptionCheck();
}

// The host calls of the two recording operations, made on a thread of our own
// straight through the engine's host channel.
JNIEXPORT void JNICALL Java_org_tiara_jvmtest_Probe_bridgeCallFromNativeThread(JNIEnv* env, jclass, jstring name,
                                                                               jstring argument) {
    // Converted before the thread starts, because a JNIEnv and local references are valid only on
    // the thread they were given to.
    const std::string op = text(env, name), arg = text(env, argument);
    // Every name other than "StartRecording" makes the StopRecording call, and the argument is
    // then dropped. The signatures say one string and no result, or neither argument nor result.
    HostCall call = op == "StartRecording"
                        ? HostCall{"bridge", "StartRecording", "(Ljava/lang/String;)V", {arg}, {}, {}}
                        : HostCall{"bridge", "StopRecording", "()V", {}, {}, {}};
    HostChannel& channel = Engine::current().host();
    // Waiting for the thread means the host call has returned before Java goes on, and the channel
    // captured by reference is not used after this method.
    std::thread([&channel, call] { channel.call(call); }).join();
}

JNIEXPORT void JNICALL Java_org_tiara_jvmtest_Probe_setHostClassPath(JNIEnv* env, jclass, jstring role, jstring path) {
    // With any other kind of host channel this does nothing.
    if (auto* channel = dynamic_cast<JniHostChannel*>(&Engine::current().host()))
        channel->setClassPath(text(env, role), text(env, path));
}

JNIEXPORT void JNICALL Java_org_tiara_jvmtest_Probe_installInputProbe(JNIEnv*, jclass) {
    TouchDispatcher& touches = Engine::current().touches();
    // INT_MIN is the lowest priority value there is, which puts the recorder ahead of the game's
    // delegates. It is registered once, however often this is called.
    if (!touches.isRegistered(&touchRecorder)) touches.addTargetedDelegate(&touchRecorder, INT_MIN, true);
    // The back key is recorded only for the scene running now; after a scene change this must be
    // called again. With no running scene only the touches are set up.
    if (Scene* scene = director().runningScene()) {
        auto layer = std::make_unique<BackKeyRecorder>();
        // Set before the move below, which leaves this pointer empty.
        layer->setKeypadEnabled(true);
        scene->addChild(std::move(layer));
    }
}

}  // extern "C"
