#pragma once
// What a host (an Android activity through JNI, the desktop player, the
// simulator) calls to drive the game: the renderer's initialisation, frame
// steps, touches in view pixels, the back key, pause and resume. Every host
// goes through this one path.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/Application.h"
#include "core/FrameClock.h"
#include "input/Touch.h"

namespace engine {

class Engine;

// Drives the engine current when it is made.
class HostGlue {
public:
    using AppFactory = std::function<std::unique_ptr<Application>()>;

    // Made on the thread that runs frames until a renderer init says otherwise.
    explicit HostGlue(AppFactory makeApp);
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
    // move and cancel about all of them. Android's rule holds: a down starts a
    // new gesture, so every pointer still live is cancelled first (its
    // claimants hear a cancel), and a pointer down for a live id cancels that
    // one first (the host missed its up). Other touch-free actions (hover,
    // scroll, buttons, outside) change nothing. A malformed event (an index
    // out of range, a position that is not a finite number, an action that is
    // unknown or not masked, an id given twice) is refused as if it never
    // came, and each kind is logged once. Returns whether the event was a touch
    // that reached the game.
    bool motionEvent(int maskedAction, int actionIndex, const std::vector<std::pair<int, Vec2>>& pointersInViewPixels);
    void backKey();
    // The host activity went to the background / came back.
    void pause();
    void resume();

    // Called on every later rendererInit, after the GL state was forgotten,
    // and when a frame finds a new context (below).
    void setOnContextRecreated(std::function<void()> fn) { onContextRecreated_ = std::move(fn); }

    // Which GL context is current on the calling thread (null for none). Given
    // one, a frame drawn into a context other than the one drawn into last
    // (a host that made a new context and skipped the renderer init) first has
    // the renderer forget the old context's objects and upload everything
    // again, as a renderer init does; a frame with no context current is not
    // drawn. Without one (the null renderer, the simulator) frames just draw.
    void setContextProbe(std::function<const void*()> probe) { contextProbe_ = std::move(probe); }

    // Which thread runs what, for every host: frames run on the thread of the
    // latest renderer init (the engine thread), and so does everything the
    // game does. Work a host hands over from any other thread waits for the
    // start of the next frame (also one that steps no time).
    //
    // Game work asked for by the host from any thread (its callbacks). After
    // the launch it runs on the engine thread: at once when called there,
    // otherwise at the start of the next frame. Before the launch it is kept
    // and runs at the start of the first frame, so nothing the host says
    // before the renderer starts is lost.
    void post(std::function<void()> fn);
    // The same without keeping anything for the launch: at once on the engine
    // thread, otherwise at the start of the next frame.
    void runOnEngineThread(std::function<void()> fn);
    bool isEngineThread() const;

private:
    void runKeptWork();
    void runPostedWork();
    enum class BadEvent { IndexOutOfRange, NotFinite, UnknownAction, UnmaskedAction, DuplicateId, Count };
    // Has the renderer start afresh when the current context is not the one
    // drawn into last; false when no context is current.
    bool noticeContext();
    // Whether this is the first refused event of its kind (which alone is logged).
    bool firstOfItsKind(BadEvent kind);

    Engine& engine_;
    AppFactory makeApp_;
    std::unique_ptr<Application> app_;
    // Real-time pacing: the time of the last paced frame, once there was one.
    FrameClock clock_{1.0 / 60, kMaxCatchUpSteps};
    bool hasLastFrame_ = false;
    std::int64_t lastFrameNanoseconds_ = 0;
    std::function<void()> onContextRecreated_;
    std::function<const void*()> contextProbe_;
    const void* drawnContext_ = nullptr;  // the context the renderer's objects live in
    bool badEventTold_[int(BadEvent::Count)] = {};
    std::mutex keptMutex_;
    bool launched_ = false;  // guarded by keptMutex_
    std::vector<std::function<void()>> kept_;
    // Work from other threads for the start of the next frame.
    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::thread::id engineThread_ = std::this_thread::get_id();
};

}  // namespace engine
