#include "host/HostGlue.h"

#include <chrono>
#include <cmath>

#include "host/Engine.h"
#include "core/Log.h"
#include "render/RenderQueue.h"

namespace engine {

HostGlue::HostGlue(AppFactory makeApp) : engine_(Engine::current()), makeApp_(std::move(makeApp)) {
    engine_.director().setFrameStartWork([this] { runPostedWork(); });
}

HostGlue::~HostGlue() { engine_.director().setFrameStartWork(nullptr); }

void HostGlue::rendererInit(int widthPixels, int heightPixels) {
    Engine& engine = engine_;
    // The thread that initialises the renderer runs the frames. A host may
    // make its renderer thread anew (a GL view detached and attached again),
    // so every initialisation hands the frames to the calling thread; frames
    // asked for by the old one would otherwise be refused for ever.
    {
        std::lock_guard lock(postedMutex_);
        engineThread_ = std::this_thread::get_id();
    }
    // What the renderer uploads from here on lives in this context.
    if (contextProbe_) drawnContext_ = contextProbe_();
    if (!app_) {
        engine.director().setFrameSize(Size(float(widthPixels), float(heightPixels)));
        app_ = makeApp_();
        app_->applicationDidFinishLaunching();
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
    engine_.director().setFrameSize(Size(float(widthPixels), float(heightPixels)));
}

void HostGlue::step() {
    runKeptWork();
    Director& director = engine_.director();
    director.stepFrame(float(director.animationInterval()));
}

bool HostGlue::noticeContext() {
    if (!contextProbe_) return true;
    const void* current = contextProbe_();
    if (!current) return false;
    if (drawnContext_ && current != drawnContext_) {
        log("The GL context changed without a renderer init; every picture is uploaded again");
        engine_.renderer().invalidateGLState();
        if (onContextRecreated_) onContextRecreated_();
    }
    drawnContext_ = current;
    return true;
}

int HostGlue::renderAt(std::int64_t monotonicNanoseconds) {
    // Before any step: a scene built in it uploads into the context current now.
    noticeContext();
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
        runPostedWork();
    }
    drawFrame();
    return steps;
}

int HostGlue::render() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return renderAt(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void HostGlue::drawFrame() {
    Engine& engine = engine_;
    if (!noticeContext()) return;
    RenderQueue queue;
    engine.director().buildRenderQueue(queue);
    const Size frame = engine.director().frameSize();
    engine.renderer().drawFrame(queue, engine.director().winSize(), int(frame.width), int(frame.height));
}

bool HostGlue::firstOfItsKind(BadEvent kind) {
    bool& told = badEventTold_[int(kind)];
    const bool first = !told;
    told = true;
    return first;
}

bool HostGlue::motionEvent(int maskedAction, int actionIndex,
                           const std::vector<std::pair<int, Vec2>>& pointersInViewPixels) {
    // Android's masked actions; 4 (outside) and 7 to 12 (hover, scroll,
    // buttons) are known and carry no touch.
    enum : int { kDown = 0, kUp = 1, kMove = 2, kCancel = 3, kPointerDown = 5, kPointerUp = 6, kLastKnown = 12 };
    const auto& pointers = pointersInViewPixels;
    if (maskedAction > 0xff) {
        if (firstOfItsKind(BadEvent::UnmaskedAction))
            log("Motion event refused: action 0x%x still carries a pointer index (the host passes "
                "getActionMasked()); later ones are not logged",
                unsigned(maskedAction));
        return false;
    }
    if (maskedAction < 0 || maskedAction > kLastKnown) {
        if (firstOfItsKind(BadEvent::UnknownAction))
            log("Motion event refused: action %d is not one of Android's; later ones are not logged", maskedAction);
        return false;
    }
    const bool onePointer =
        maskedAction == kDown || maskedAction == kUp || maskedAction == kPointerDown || maskedAction == kPointerUp;
    if (!onePointer && maskedAction != kMove && maskedAction != kCancel) return false;  // hover, scroll, ...
    if (onePointer && (actionIndex < 0 || size_t(actionIndex) >= pointers.size())) {
        if (firstOfItsKind(BadEvent::IndexOutOfRange))
            log("Motion event %d refused: its action index %d is not one of its %zu pointers; later ones are not "
                "logged",
                maskedAction, actionIndex, pointers.size());
        return false;
    }
    for (size_t i = 0; i < pointers.size(); ++i) {
        const auto& [id, point] = pointers[i];
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
            if (firstOfItsKind(BadEvent::NotFinite))
                log("Motion event %d refused: pointer %d is at (%g, %g), not a finite position; later ones are not "
                    "logged",
                    maskedAction, id, double(point.x), double(point.y));
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            if (pointers[j].first != id) continue;
            if (firstOfItsKind(BadEvent::DuplicateId))
                log("Motion event %d refused: pointer id %d is given twice; later ones are not logged", maskedAction,
                    id);
            return false;
        }
    }

    TouchDispatcher& dispatcher = engine_.touches();
    switch (maskedAction) {
        case kDown:
            // A new gesture: whatever the host never ended ends now.
            dispatcher.cancelAll();
            touches(TouchPhase::Began, {pointers[size_t(actionIndex)]});
            return true;
        case kPointerDown: {
            const auto& pointer = pointers[size_t(actionIndex)];
            // The same id down again: its up was missed, so its old touch ends first.
            if (dispatcher.isLive(pointer.first)) touches(TouchPhase::Cancelled, {pointer});
            touches(TouchPhase::Began, {pointer});
            return true;
        }
        case kUp:
        case kPointerUp: touches(TouchPhase::Ended, {pointers[size_t(actionIndex)]}); return true;
        case kMove: touches(TouchPhase::Moved, pointers); return true;
        default:  // kCancel
            touches(TouchPhase::Cancelled, pointers);
            return true;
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
    runOnEngineThread(std::move(fn));
}

void HostGlue::runOnEngineThread(std::function<void()> fn) {
    if (!fn) return;
    if (isEngineThread()) {
        fn();
        return;
    }
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

bool HostGlue::isEngineThread() const {
    std::lock_guard lock(postedMutex_);
    return std::this_thread::get_id() == engineThread_;
}

void HostGlue::runPostedWork() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& fn : work) fn();
}

void HostGlue::runKeptWork() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(keptMutex_);
        if (!launched_) return;
        work.swap(kept_);
    }
    for (auto& fn : work) fn();
}

void HostGlue::touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& pointersInViewPixels) {
    engine_.touches().handleTouches(phase, pointersInViewPixels);
}

void HostGlue::backKey() { engine_.dispatchBackKey(); }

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
