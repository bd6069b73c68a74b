#pragma once
// What a host (an Android activity through JNI, the desktop player, the
// simulator) calls to drive the game: the renderer's initialisation, frame
// steps, touches in view pixels, the back key, pause and resume. Every host
// goes through this one path.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Application.h"
#include "engine/FrameClock.h"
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

    // The surface took a new size (rotation, split screen, a surface made
    // again): the exact-fit stretch and the touch mapping follow at once.
    // Sizes that are not positive are ignored.
    void surfaceChanged(int widthPixels, int heightPixels);

    // One frame of exactly one frame interval. Work kept from before the
    // launch (see post) runs first. The simulator and the tests step this way.
    void step();

    // A frame on a real clock (the phone's frame entry): the game advances by
    // whole frame intervals covering the time since the last such frame, the
    // remainder carried to the next, then the frame is drawn once. After a
    // stall (a debugger, a very slow frame) at most kMaxCatchUpSteps are
    // stepped and the rest is dropped. The first frame ever, and the first
    // after a resume, step exactly one interval: the time away is not played.
    // Times are a monotonic clock's, in nanoseconds; returns the steps taken.
    int renderAt(std::int64_t monotonicNanoseconds);
    // The same on the process's own monotonic clock.
    int render();
    static constexpr int kMaxCatchUpSteps = 4;
    // Draws the running scene (or a transition) into the framebuffer bound
    // now, at the frame size.
    void drawFrame();
    void touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& pointersInViewPixels);
    // Android's motion events as the host gets them: the masked action (0
    // down, 1 up, 2 move, 3 cancel, 5 pointer down, 6 pointer up), the index
    // of the pointer it is about, and every pointer's id and position in view
    // pixels. Down, up and the pointer actions are about that one pointer;
    // move and cancel about all of them. Other actions (hover, scroll) and an
    // index out of range change nothing and return false.
    bool motionEvent(int maskedAction, int actionIndex, const std::vector<std::pair<int, Vec2>>& pointersInViewPixels);
    void backKey();
    // The host activity went to the background / came back.
    void pause();
    void resume();

    // Called on every later rendererInit, after the GL state was forgotten.
    void setOnContextRecreated(std::function<void()> fn) { onContextRecreated_ = std::move(fn); }

    // Game work asked for by the host from any thread (its callbacks). After
    // the launch it runs on the engine thread: at once when called there,
    // otherwise at the start of the next frame. Before the launch it is kept
    // and runs at the start of the first frame, so nothing the host says
    // before the renderer starts is lost.
    void post(std::function<void()> fn);

private:
    void runKeptWork();

    AppFactory makeApp_;
    std::unique_ptr<Application> app_;
    // Real-time pacing: the time of the last paced frame, once there was one.
    FrameClock clock_{1.0 / 60, kMaxCatchUpSteps};
    bool hasLastFrame_ = false;
    std::int64_t lastFrameNanoseconds_ = 0;
    std::function<void()> onContextRecreated_;
    std::mutex keptMutex_;
    bool launched_ = false;  // guarded by keptMutex_
    std::vector<std::function<void()>> kept_;
};

}  // namespace engine
