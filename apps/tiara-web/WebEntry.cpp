// The web page's entry points: what web/tiara-host.js calls to drive the
// game, the way the phone's host drives the library. The game draws with the
// GL ES 2 renderer into a WebGL 1 context on the page's canvas; frames come
// on requestAnimationFrame and are paced by HostGlue::renderAt in whole
// 1/60 s steps of the real time since the last one. Sound, the settings
// keys, log lines, message boxes and the bridge's calls go to the page's
// host roles (WebHostChannel).
//
// The page can also play a simulator script instead of the game
// (tiara_web_play_script): the simulator's own session, on its simulated
// clock, writing its trace to the page's file system.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "HostCallbacks.h"
#include "Runner.h"
#include "ScreenTiming.h"
#include "TraceWriter.h"
#include "WebHostChannel.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "host/HostGlue.h"
#include "core/Log.h"
#include "core/Random.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/jni/HostAudioBackend.h"
#include "platform/jni/HostLogSink.h"
#include "platform/jni/HostSettings.h"

using namespace engine;

namespace {

constexpr int kMaxPointers = 16;
float pointerBuffer[kMaxPointers * 3];  // id, x, y in view pixels (origin top left)

std::unique_ptr<Engine> theEngine;
std::unique_ptr<HostGlue> theGlue;
HostLogSink theLogSink;
bool drawing = false;
double lastFrameMilliseconds = 0;

// The page's tests read what the game did in the simulator's trace format
// (tiara_web_trace); off unless the page asks for it at the launch.
constexpr const char* kLiveTracePath = "/live-trace.jsonl";
std::FILE* liveTraceFile = nullptr;

// The trace stamps each event with the director's frame, as the simulator
// stamps it: the frame being stepped, or the last one between frames, however
// many steps an animation frame takes.
class LiveTrace : public sim::TraceWriter {
public:
    using TraceWriter::TraceWriter;
    void onSceneRequested(const char* kind, float duration, Scene* destination) override {
        stamp(), TraceWriter::onSceneRequested(kind, duration, destination);
    }
    void onSceneRunning(Scene* scene) override { stamp(), TraceWriter::onSceneRunning(scene); }
    void onMusic(const char* op, const std::string& file, bool loop, float value) override {
        stamp(), TraceWriter::onMusic(op, file, loop, value);
    }
    void onEffect(const char* op, const std::string& file, bool loop, unsigned id, float value) override {
        stamp(), TraceWriter::onEffect(op, file, loop, id, value);
    }
    void onSetting(const char* op, const std::string& key, const std::string& valueJson) override {
        stamp(), TraceWriter::onSetting(op, key, valueJson);
    }
    void onLog(const std::string& text) override { stamp(), TraceWriter::onLog(text); }
    void onMessageBox(const std::string& title, const std::string& text) override {
        stamp(), TraceWriter::onMessageBox(title, text);
    }
    void onFileWritten(const std::string& name, int width, int height) override {
        stamp(), TraceWriter::onFileWritten(name, width, height);
    }
    void onHostCall(const HostCall& call) override { stamp(), TraceWriter::onHostCall(call); }

private:
    void stamp() { setFrame(Engine::current().director().frameCount()); }
};
std::unique_ptr<LiveTrace> liveTrace;

bool makeWebGlContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return false;
    return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

extern "C" {

// The canvas's size in pixels. Returns 1 when the game runs, 0 when the page
// has no WebGL (the game is not started).
EMSCRIPTEN_KEEPALIVE int tiara_web_launch(int width, int height, int withTrace) {
    if (theGlue) return 1;
    if (width <= 0 || height <= 0) return 0;
    if (!makeWebGlContext()) return 0;
    theEngine = std::make_unique<Engine>();
    if (withTrace && (liveTraceFile = std::fopen(kLiveTracePath, "w"))) {
        liveTrace = std::make_unique<LiveTrace>(liveTraceFile);
        theEngine->addListener(liveTrace.get());
    }
    theEngine->setHost(std::make_unique<web::WebHostChannel>());
    theEngine->setSettings(std::make_unique<HostSettings>(*theEngine));
    theEngine->audio().setBackend(std::make_unique<HostAudioBackend>(*theEngine));
    theEngine->files().setSearchPaths({"/assets"});
    theEngine->files().setWritablePath("/writable");
    setLogSink(&theLogSink);
    if (std::unique_ptr<Renderer> renderer = makeGlesRenderer(theEngine->textures(), theEngine->atlas())) {
        theEngine->setRenderer(std::move(renderer));
        drawing = true;
    } else {
        log("The WebGL context cannot run the GL ES 2 renderer; frames are not drawn");
    }
    theGlue = std::make_unique<HostGlue>([] { return std::make_unique<GameApplication>(); });
    theGlue->rendererInit(width, height);
    return 1;
}

// One animation frame at the page's clock (requestAnimationFrame's time, in
// milliseconds): the whole 1/60 s steps due since the last one, the rest
// carried, then one drawing.
EMSCRIPTEN_KEEPALIVE void tiara_web_frame(double milliseconds) {
    if (!theGlue) return;
    const auto start = std::chrono::steady_clock::now();
    theGlue->renderAt(std::int64_t(milliseconds * 1e6));
    lastFrameMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The page's tests: random choices from a seed, as in the simulator (before
// the launch), and frames stepped on the simulated clock: `frames` steps of
// exactly 1/60 s, then one drawing.
EMSCRIPTEN_KEEPALIVE void tiara_web_seed(unsigned seed) { seedRandom(seed); }

EMSCRIPTEN_KEEPALIVE void tiara_web_step(int frames) {
    if (!theGlue) return;
    for (int i = 0; i < frames; ++i) theGlue->step();
    if (drawing) theGlue->drawFrame();
}

// The trace so far (with a trace asked for at the launch), in the page's file
// system at the path returned; "" without one.
EMSCRIPTEN_KEEPALIVE const char* tiara_web_trace() {
    if (!liveTraceFile) return "";
    std::fflush(liveTraceFile);
    return kLiveTracePath;
}

// How long the last frame's steps and drawing took, in milliseconds.
EMSCRIPTEN_KEEPALIVE double tiara_web_frame_time() { return lastFrameMilliseconds; }

// The browser gave the WebGL context back after losing it (a GPU reset, too
// many contexts): the renderer forgets the old objects and uploads every
// picture again before the next frame; the scene goes on as it was.
EMSCRIPTEN_KEEPALIVE void tiara_web_context_restored(int width, int height) {
    if (theGlue && width > 0 && height > 0) theGlue->rendererInit(width, height);
}

EMSCRIPTEN_KEEPALIVE void tiara_web_surface(int width, int height) {
    if (theGlue) theGlue->surfaceChanged(width, height);
}

// Where the page writes a motion event's pointers before tiara_web_motion.
EMSCRIPTEN_KEEPALIVE float* tiara_web_pointers() { return pointerBuffer; }

// A motion event as Android has it: the masked action (0 down, 1 up, 2 move,
// 3 cancel, 5 pointer down, 6 pointer up), the index of the pointer it is
// about, and `count` pointers in the pointer buffer.
EMSCRIPTEN_KEEPALIVE void tiara_web_motion(int action, int index, int count) {
    if (!theGlue || count < 0 || count > kMaxPointers) return;
    std::vector<std::pair<int, Vec2>> pointers;
    for (int i = 0; i < count; ++i)
        pointers.push_back({int(pointerBuffer[i * 3]), Vec2(pointerBuffer[i * 3 + 1], pointerBuffer[i * 3 + 2])});
    theGlue->motionEvent(action, index, pointers);
}

EMSCRIPTEN_KEEPALIVE void tiara_web_back() {
    if (theGlue) theGlue->backKey();
}

EMSCRIPTEN_KEEPALIVE void tiara_web_pause() {
    if (theGlue) theGlue->pause();
}

// The first frame after coming back steps one interval, not the time away.
EMSCRIPTEN_KEEPALIVE void tiara_web_resume() {
    if (theGlue) theGlue->resume();
}

// The bridge's native callbacks, from the page's host roles.
EMSCRIPTEN_KEEPALIVE void tiara_web_host_callback(const char* name, const char* text) {
    if (!theGlue || !name) return;
    const std::string which = name;
    if (which == "isAdColonyAdAvailable")
        theGlue->post([] { HostCallbacks::isAdColonyAdAvailable(); });
    else if (which == "AdColonyVideoShown")
        theGlue->post([] { HostCallbacks::AdColonyVideoShown(); });
    else if (which == "saveShareCallback")
        theGlue->post([] { HostCallbacks::saveShareCallback(); });
    else if (which == "ScaleMyView")
        theGlue->post([value = std::string(text ? text : "")] { HostCallbacks::ScaleMyView(value.c_str()); });
}

// Plays a simulator script from the page's file system on the simulator's
// own session (null audio, null host, simulated clock) and writes its trace
// to `tracePath`. Returns the simulator's exit status (1: a file could not be
// opened). Not to be called while the game runs in the same page.
EMSCRIPTEN_KEEPALIVE int tiara_web_play_script(const char* scriptPath, const char* tracePath) {
    if (theGlue) return 1;
    std::ifstream script(scriptPath);
    std::FILE* traceOut = std::fopen(tracePath, "w");
    if (!script || !traceOut) {
        if (traceOut) std::fclose(traceOut);
        return 1;
    }
    int status;
    {
        sim::TraceWriter trace(traceOut);
        sim::SessionOptions options;
        options.assetsDir = "/assets";
        sim::Session session(trace, options);
        status = sim::runScript(script, scriptPath, session, trace);
    }
    std::fclose(traceOut);
    return status;
}

// Times each screen's frame update on `scriptPath` (the simulator's session,
// as tiara-web-timing does natively); the figures as one JSON object.
EMSCRIPTEN_KEEPALIVE const char* tiara_web_time_screens(const char* scriptPath, int runs) {
    static std::string figures;
    if (theGlue) return "{}";
    std::ifstream script(scriptPath);
    figures = script ? web::timeScreenFrames(script, "/assets", runs) : "{}";
    return figures.c_str();
}

}  // extern "C"

int main() {
    // The page starts the game once it has sized the canvas; the runtime
    // stays alive between animation frames.
    emscripten_exit_with_live_runtime();
    return 0;
}
