#include "engine/HostGlue.h"

#include <chrono>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RenderQueue.h"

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
        // The flag flips only after the launch callback has returned, so work posted during the
        // launch is still kept for the first step.
        std::lock_guard lock(keptMutex_);
        launched_ = true;
        return;
    }
    surfaceChanged(widthPixels, heightPixels);
    engine.renderer().invalidateGLState();
    log("event_come_to_foreground");
    if (onContextRecreated_) onContextRecreated_();
}

void HostGlue::surfaceChanged(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return;
    Engine::current().director().setFrameSize(Size(float(widthPixels), float(heightPixels)));
}

void HostGlue::step() {
    runKeptWork();
    Director& director = Engine::current().director();
    // Advances by the nominal interval, not by measured time: at an interval of 1/60, sixty steps
    // make one second of game time however fast the host calls.
    director.stepFrame(float(director.animationInterval()));
}

int HostGlue::renderAt(std::int64_t monotonicNanoseconds) {
    int steps = 1;
    if (hasLastFrame_) {
        steps = clock_.advanceNanoseconds(monotonicNanoseconds - lastFrameNanoseconds_);
    } else {
        clock_.reset();
    }
    // A clock that went backwards is taken as the new reference, so the next
    // frame does not wait for the old time to come round again.
    lastFrameNanoseconds_ = monotonicNanoseconds;
    hasLastFrame_ = true;
    for (int i = 0; i < steps; ++i) step();
    if (steps == 0) {
        // A frame between steps (a fast display) still takes what the host
        // queued for it, as a step would.
        runKeptWork();
        Engine::current().drainPosted();
    }
    drawFrame();
    return steps;
}

int HostGlue::render() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return renderAt(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void HostGlue::drawFrame() {
    Engine& engine = Engine::current();
    RenderQueue queue;
    engine.director().buildRenderQueue(queue);
    const Size frame = engine.director().frameSize();
    engine.renderer().drawFrame(queue, engine.director().winSize(), int(frame.width), int(frame.height));
}

bool HostGlue::motionEvent(int maskedAction, int actionIndex,
                           const std::vector<std::pair<int, Vec2>>& pointersInViewPixels) {
    enum : int { kDown = 0, kUp = 1, kMove = 2, kCancel = 3, kPointerDown = 5, kPointerUp = 6 };
    auto onePointer = [&](TouchPhase phase) {
        // actionIndex is a position in the vector, not a pointer id; the id travels inside the
        // pair.
        if (actionIndex < 0 || size_t(actionIndex) >= pointersInViewPixels.size()) return false;
        touches(phase, {pointersInViewPixels[size_t(actionIndex)]});
        return true;
    };
    switch (maskedAction) {
        case kDown:
        case kPointerDown:
            return onePointer(TouchPhase::Began);
        case kUp:
        case kPointerUp:
            return onePointer(TouchPhase::Ended);
        case kMove:
            touches(TouchPhase::Moved, pointersInViewPixels);
            return true;
        case kCancel:
            touches(TouchPhase::Cancelled, pointersInViewPixels);
            return true;
        default:
            return false;
    }
}

void HostGlue::post(std::function<void()> fn) {
    if (!fn) return;
    {
        std::lock_guard lock(keptMutex_);
        if (!launched_) {
            kept_.push_back(std::move(fn));
            return;
        }
    }
    // Runs after the lock is released, because fn may run at once and call post again, which would
    // lock the same non-recursive mutex twice.
    Engine::current().runOnEngineThread(std::move(fn));
}

void HostGlue::runKeptWork() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(keptMutex_);
        if (!launched_) return;
        // Swapping under the lock and running outside it lets kept work call post. Once launched_
        // is set nothing more is added here, so later swaps find an empty list.
        work.swap(kept_);
    }
    for (auto& fn : work) fn();
}

void HostGlue::touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& pointersInViewPixels) {
    Engine::current().touches().handleTouches(phase, pointersInViewPixels);
}

void HostGlue::backKey() { Engine::current().dispatchBackKey(); }

void HostGlue::pause() {
    hasLastFrame_ = false;
    if (app_) app_->applicationDidEnterBackground();
}

void HostGlue::resume() {
    // The first frame after coming back steps one interval, not the time away.
    hasLastFrame_ = false;
    if (app_) app_->applicationWillEnterForeground();
}

}  // namespace engine
