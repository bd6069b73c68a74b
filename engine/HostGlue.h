#pragma once
// What a host (an Android activity through JNI, the desktop player, the
// simulator) calls to drive the game: the renderer's initialisation, frame
// steps, touches in view pixels, the back key, pause and resume. Every host
// goes through this one path.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/Touch.h"

namespace engine {

class HostGlue {
public:
    using AppFactory = std::function<std::unique_ptr<Application>()>;

    explicit HostGlue(AppFactory makeApp) : makeApp_(std::move(makeApp)) {}
    ~HostGlue();

    // First call: frame size, the application object, launch. Later calls
    // (the GL context was made again): the renderer forgets the old context's
    // objects and uploads every picture and page again before the next frame.
    // Every call makes the calling thread the engine thread.
    void rendererInit(int widthPixels, int heightPixels);
    bool isStarted() const { return app_ != nullptr; }
    Application* application() const { return app_.get(); }

    // One frame of exactly one frame interval.
    void step();
    void touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& pointersInViewPixels);
    void backKey();
    // The host activity went to the background / came back.
    void pause();
    void resume();

    // Called on every later rendererInit, after the GL state was forgotten.
    void setOnContextRecreated(std::function<void()> fn) { onContextRecreated_ = std::move(fn); }

private:
    AppFactory makeApp_;
    std::unique_ptr<Application> app_;
    std::function<void()> onContextRecreated_;
};

}  // namespace engine
