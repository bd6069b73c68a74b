#include "engine/HostGlue.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

HostGlue::~HostGlue() = default;

void HostGlue::rendererInit(int widthPixels, int heightPixels) {
    Engine& engine = Engine::current();
    // The thread that initialises the renderer runs the frames. A host may
    // make its renderer thread anew (a GL view detached and attached again),
    // so every initialisation hands the frames to the calling thread; frames
    // asked for by the old one would otherwise be refused for ever.
    engine.bindEngineThread();
    if (!app_) {
        engine.director().setFrameSize(Size(float(widthPixels), float(heightPixels)));
        app_ = makeApp_();
        app_->applicationDidFinishLaunching();
        return;
    }
    engine.renderer().invalidateGLState();
    log("event_come_to_foreground");
    if (onContextRecreated_) onContextRecreated_();
}

void HostGlue::step() {
    Director& director = Engine::current().director();
    director.stepFrame(float(director.animationInterval()));
}

void HostGlue::touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& pointersInViewPixels) {
    Engine::current().touches().handleTouches(phase, pointersInViewPixels);
}

void HostGlue::backKey() { Engine::current().dispatchBackKey(); }

void HostGlue::pause() {
    if (app_) app_->applicationDidEnterBackground();
}

void HostGlue::resume() {
    if (app_) app_->applicationWillEnterForeground();
}

}  // namespace engine
