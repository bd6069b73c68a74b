/*
 * Plays script commands on the game by turning them into calls on the host glue, most followed by
 * whole stepped frames. The constructor sets the engine up with null audio, a null host and a
 * renderer that skips drawing; the game itself starts at the first command other than seed or
 * frame. Every stepped frame stamps the trace, steps the game, then lets the asset watch and the
 * frame callback look at the result. Headless GL is tried once, when a shot or share needs pixels,
 * and its renderer is parked in startedRenderer_ until no engine drawing call is running.
 */
#include "Session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "GameApplication.h"
#include "SimHostCallbacks.h"
#include "host/Director.h"
#include "core/Random.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"
#include "platform/egl/HeadlessContext.h"
#include "platform/gles/GlesRenderer.h"

namespace sim {
// The engine's renderer until something asks for pixels: frames are not
// drawn, and the first off-screen drawing (a shot, or the picture a share
// saves) starts headless GL and draws through it. The session then hands the
// engine the GL renderer itself, between commands.
class Session::DrawWhenAsked final : public engine::Renderer {
public:
    explicit DrawWhenAsked(Session& session) : session_(session) {}
    // Frames leave no pixels behind, so a shot has to rebuild the render queue from the scene.
    void drawFrame(const engine::RenderQueue&, engine::Size, int, int) override {}
    // While this object is still the engine's renderer, adoptRenderer has not yet moved
    // startedRenderer_ away, so a successful startDrawing means the pointer is set, also for a
    // second picture within the same step.
    bool drawOffscreen(const engine::RenderQueue& queue, engine::Size designSize, int width, int height,
                       std::vector<uint8_t>& rgba) override {
        if (session_.drawShares_ && session_.startDrawing()) {
            session_.gl_->makeCurrent();
            return session_.startedRenderer_->drawOffscreen(queue, designSize, width, height, rgba);
        }
        return blank_->drawOffscreen(queue, designSize, width, height, rgba);
    }
    int drawCallsLastFrame() const override { return 0; }
    void invalidateGLState() override {}

private:
    Session& session_;
    // Takes the drawing when shares are not to be drawn or GL could not start.
    std::unique_ptr<engine::Renderer> blank_ = engine::makeNullRenderer();
};

Session::Session(TraceWriter& trace, const SessionOptions& options)
    : trace_(trace), glue_([] { return std::make_unique<GameApplication>(); }) {
    engine_.setLogToStderr(false);
    engine_.audio().setBackend(std::make_unique<engine::NullAudioBackend>());
    engine_.setHost(std::make_unique<engine::NullHostChannel>());
    engine_.setRenderer(std::make_unique<DrawWhenAsked>(*this));
    // A fixed default, so a script without a seed command repeats; a seed command replaces it
    // before the game starts.
    engine::seedRandom(1);

    if (!options.assetsDir.empty()) {
        // The error_code overload reports a bad path as "not a directory" instead of throwing. The
        // run goes on after the warning, with the path still set.
        std::error_code error;
        if (!std::filesystem::is_directory(options.assetsDir, error))
            std::fprintf(stderr, "tiara-sim: asset directory %s not found; every asset will be missing\n",
                         options.assetsDir.c_str());
        engine_.files().setSearchPaths({options.assetsDir});
    }
    engine_.files().setPictureScale(options.assetsScale);
    onFrame_ = options.onFrame;
    drawShares_ = options.drawShares;
    writableDir_ = options.writableDir;
    // The scratch directory is made only when no directory was given. If that fails too, the
    // writable path is left unset and the run continues.
    if (writableDir_.empty()) {
        scratch_.emplace("tiara-sim");
        writableDir_ = scratch_->path();
        if (writableDir_.empty()) std::perror("tiara-sim: cannot make a temporary writable directory");
    }
    if (!writableDir_.empty()) engine_.files().setWritablePath(writableDir_);

    engine_.addListener(&trace_);
    if (options.watchAssets) {
        watch_.emplace();
        engine_.addListener(&*watch_);
    }
}

// Members are destroyed in reverse order of declaration, so watch_ goes before engine_. Detaching
// both listeners first keeps the engine from calling a dead one during its own teardown.
Session::~Session() {
    engine_.removeListener(&trace_);
    if (watch_) engine_.removeListener(&*watch_);
}

// Seed and frame may be repeated before the start, where the last one wins. Afterwards they are
// refused, since start() has already passed the frame size on. run() does not check this itself,
// so callers ask here first.
std::string Session::refusal(const Command& command) const {
    const bool beforeStart = command.kind == Command::Kind::Seed || command.kind == Command::Kind::Frame;
    if (beforeStart && isStarted())
        return std::string(command.kind == Command::Kind::Seed ? "seed" : "frame") +
               " must come before the first other command";
    return {};
}

void Session::start() {
    if (isStarted()) return;
    // Whatever the game reports while starting is stamped with frame 0.
    trace_.setFrame(frames_);
    glue_.rendererInit(frameWidth_, frameHeight_);
    if (watch_ && engine_.director().runningScene()) watch_->lookAt(*engine_.director().runningScene());
    if (onFrame_) onFrame_(engine_);
}

void Session::stepFrame() {
    // Counted before the step, so events raised inside the first step carry 1, not 0.
    trace_.setFrame(++frames_);
    glue_.step();
    adoptRenderer();
    if (watch_ && engine_.director().runningScene()) watch_->lookAt(*engine_.director().runningScene());
    if (onFrame_) onFrame_(engine_);
}

// Design units (origin bottom-left) to view pixels (origin top-left) of the frame.
void Session::touch(engine::TouchPhase phase, double x, double y, int finger) {
    // The y axis flips here. In a 2048 by 1536 frame the design point (256, 192) becomes x = 256 *
    // 2048 / 1024 = 512 and y = (768 - 192) * 1536 / 768 = 1152.
    const engine::Vec2 view(float(x * frameWidth_ / 1024.0), float((768.0 - y) * frameHeight_ / 768.0));
    glue_.touches(phase, {{finger, view}});
}

void Session::run(const Command& c) {
    using Kind = Command::Kind;
    // Seed and frame return before start(), which leaves the game unstarted so that more of them
    // may follow.
    if (c.kind == Kind::Seed) {
        engine::seedRandom(c.seed);
        return;
    }
    if (c.kind == Kind::Frame) {
        frameWidth_ = c.width;
        frameHeight_ = c.height;
        return;
    }
    start();
    switch (c.kind) {
        case Kind::Wait:
            for (long long i = framesFor(c.seconds); i > 0; --i) stepFrame();
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel:
            touch(c.kind == Kind::Down   ? engine::TouchPhase::Began
                  : c.kind == Kind::Move ? engine::TouchPhase::Moved
                  : c.kind == Kind::Up   ? engine::TouchPhase::Ended
                                         : engine::TouchPhase::Cancelled,
                  c.x1, c.y1, c.finger);
            stepFrame();
            break;
        case Kind::Tap:
            // Press and release fall in separate frames, so the game runs one frame with the
            // finger down.
            touch(engine::TouchPhase::Began, c.x1, c.y1);
            stepFrame();
            touch(engine::TouchPhase::Ended, c.x1, c.y1);
            stepFrame();
            break;
        case Kind::Drag: {
            touch(engine::TouchPhase::Began, c.x1, c.y1);
            stepFrame();
            // Half a second gives 30 moves, 32 frames with press and release. From x 100 to 400
            // the first move lands on 110 and the last exactly on 400. With zero moves the loop,
            // and its division, is skipped and the release alone reaches the end point.
            const long long moves = framesFor(c.seconds);
            for (long long i = 1; i <= moves; ++i) {
                const double f = double(i) / double(moves);
                touch(engine::TouchPhase::Moved, c.x1 + (c.x2 - c.x1) * f, c.y1 + (c.y2 - c.y1) * f);
                stepFrame();
            }
            touch(engine::TouchPhase::Ended, c.x2, c.y2);
            stepFrame();
            break;
        }
        case Kind::Back:
            glue_.backKey();
            stepFrame();
            break;
        case Kind::Pause: glue_.pause(); break;
        case Kind::Resume: glue_.resume(); break;
        case Kind::Host:
            hostCallback(c.name, c.text);
            stepFrame();
            break;
        case Kind::Dump: trace_.writeDump(engine_.director().runningScene()); break;
        case Kind::Shot: shot(c.name); break;
        case Kind::Seed:
        case Kind::Frame: break;
    }
    // Covers the commands that end without stepping a frame, such as pause.
    adoptRenderer();
}

// A name that matches none of the four does nothing here. Only ScaleMyView takes the text.
void Session::hostCallback(const std::string& name, const std::string& text) {
    if (name == "isAdColonyAdAvailable")
        simHostIsAdColonyAdAvailable();
    else if (name == "AdColonyVideoShown")
        simHostAdColonyVideoShown();
    else if (name == "saveShareCallback")
        simHostSaveShareCallback();
    else if (name == "ScaleMyView")
        simHostScaleMyView(text);
}

// Headless GL starts at the first shot or share only: runs without them stay
// fast and need no GL at all.
bool Session::startDrawing() {
    // A failed start is remembered as well, so the message below appears once and later shots
    // return quietly.
    if (drawingTried_) return drawingAvailable_;
    drawingTried_ = true;
    // Starting GL is the simulator's business, not the session's.
    trace_.setQuiet(true);
    gl_ = engine::HeadlessContext::create(frameWidth_, frameHeight_);
    const bool haveGL = gl_ && gl_->makeCurrent();
    // Built only once the context is current, as GL calls need one.
    if (haveGL) startedRenderer_ = engine::makeGlesRenderer(engine_.textures(), engine_.atlas());
    trace_.setQuiet(false);
    if (!startedRenderer_) {
        std::fprintf(stderr, "tiara-sim: %s; shots are not written and shared pictures are blank\n",
                     haveGL ? "the GL renderer cannot start" : "no headless GL on this machine");
        return false;
    }
    drawingAvailable_ = true;
    return true;
}

// Handing over replaces DrawWhenAsked, whose drawOffscreen may be the very call that started GL,
// so this must run only after that call has returned. With nothing parked it does nothing, so it
// can be called freely.
void Session::adoptRenderer() {
    if (startedRenderer_) engine_.setRenderer(std::move(startedRenderer_));
}

// Draws the scene as it stands, without stepping a frame. Failures go to stderr and do not stop
// the script.
void Session::shot(const std::string& file) {
    if (!startDrawing()) return;
    // Needed before engine_.renderer() below, which would otherwise still be DrawWhenAsked.
    adoptRenderer();
    // What the frame shows is decoded first, so a picture that cannot be
    // decoded reaches the trace; the drawing's own lines stay out of it.
    engine::RenderQueue queue;
    engine_.director().buildRenderQueue(queue);
    for (const engine::Quad& quad : queue.quads()) engine_.textures().decode(quad.texture);
    trace_.setQuiet(true);
    gl_->makeCurrent();
    std::vector<uint8_t> rgba;
    if (!engine_.renderer().drawOffscreen(queue, engine_.director().winSize(), frameWidth_, frameHeight_, rgba))
        std::fprintf(stderr, "tiara-sim: shot %s: the frame could not be drawn\n", file.c_str());
    else if (!engine::writePng(file, frameWidth_, frameHeight_, rgba))
        std::fprintf(stderr, "tiara-sim: shot %s: the file could not be written\n", file.c_str());
    trace_.setQuiet(false);
}

std::vector<std::string> Session::missingAssets() {
    if (!watch_) return {};
    return watch_->missing(engine_.files(), engine_.textures());
}

}  // namespace sim
