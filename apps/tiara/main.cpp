// tiara: the game in a desktop window. Mouse and touch screen are the
// player's fingers, Escape and Backspace the Android back key; hiding or
// minimising the window sends the game to the background. With --record the
// session is written as a tiara-sim script that replays it on the same frames.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "SessionRecorder.h"
#include "TraceWriter.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "storage/Files.h"
#include "host/HostGlue.h"
#include "core/Random.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/sdl/SdlMixerAudioBackend.h"
#include "platform/sdl/SdlWindow.h"

namespace {

const char* const kUsage =
    "usage: tiara [--frame W H] [--assets DIR] [--assets-scale S] [--writable DIR]\n"
    "             [--shot-after SECONDS FILE] [--record FILE] [--trace FILE] [--seed N]\n"
    "  --frame W H        starting window size in pixels (default 1024 768)\n"
    "  --assets DIR       pictures, particle lists and sounds (default: the placeholder pack)\n"
    "  --assets-scale S   the art's pictures have S pixels to a design point (0.25 to 8;\n"
    "                     default: what DIR's assets-scale.txt says, else 1)\n"
    "  --writable DIR     where the settings are kept (default: ~/.local/share/tiara)\n"
    "  --shot-after S F   after S seconds of game time save the frame shown as the PNG F and quit\n"
    "  --record FILE      write the session as a tiara-sim script; `tiara-sim FILE` replays it\n"
    "  --trace FILE       write what the game does as JSON Lines, as tiara-sim does\n"
    "  --seed N           seed the game's random choices (a recording picks and keeps one)\n"
    "Mouse or touch screen: the finger. Escape or Backspace: the back key.\n";

struct Options {
    int width = 1024, height = 768;
    std::string assets = TIARA_DEFAULT_ASSETS;
    float assetsScale = 0;  // 0: the art directory's scale file says
    std::string writable;
    // Negative means no shot; 0 is a valid time and asks for the very first picture.
    double shotAfter = -1;
    std::string shotFile;
    std::string recordFile;
    std::string traceFile;
    std::optional<uint64_t> seed;
};

// Accepts a decimal number only if it uses up the whole text and lies within low and high: with 1
// to 16384, "1024" passes, while "12x", "" and "0" fail. errno is cleared first because strtol
// reports overflow only there and does not reset it. On failure out keeps its old value.
bool parseInt(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
    out = int(value);
    return true;
}

// 0: go on; otherwise the exit status (1 for a wrong command line, -1 for --help).
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const int left = argc - i - 1;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (arg == "--frame" && left >= 2) {
            if (!parseInt(argv[i + 1], 1, 16384, o.width) || !parseInt(argv[i + 2], 1, 16384, o.height)) {
                std::fprintf(stderr, "tiara: --frame needs two sizes in pixels\n%s", kUsage);
                return 1;
            }
            i += 2;
        } else if (arg == "--assets" && left >= 1) {
            o.assets = argv[++i];
        } else if (arg == "--assets-scale" && left >= 1) {
            if (!engine::parsePictureScale(argv[++i], o.assetsScale)) {
                std::fprintf(stderr, "tiara: --assets-scale needs a scale from 0.25 to 8\n%s", kUsage);
                return 1;
            }
        } else if (arg == "--writable" && left >= 1) {
            o.writable = argv[++i];
        } else if (arg == "--shot-after" && left >= 2) {
            char* end = nullptr;
            o.shotAfter = std::strtod(argv[i + 1], &end);
            if (end == argv[i + 1] || *end != '\0' || !(o.shotAfter >= 0) || o.shotAfter > 3600) {
                std::fprintf(stderr, "tiara: --shot-after needs seconds (0 to 3600) and a file\n%s", kUsage);
                return 1;
            }
            o.shotFile = argv[i + 2];
            i += 2;
        } else if (arg == "--record" && left >= 1) {
            o.recordFile = argv[++i];
        } else if (arg == "--trace" && left >= 1) {
            o.traceFile = argv[++i];
        } else if (arg == "--seed" && left >= 1) {
            const char* text = argv[++i];
            char* end = nullptr;
            errno = 0;
            const unsigned long long value = std::strtoull(text, &end, 10);
            if (errno != 0 || end == text || *end != '\0' || text[0] == '-') {
                std::fprintf(stderr, "tiara: --seed needs a whole number\n%s", kUsage);
                return 1;
            }
            o.seed = uint64_t(value);
        } else {
            std::fprintf(stderr, "tiara: unknown or incomplete option %s\n%s", arg.c_str(), kUsage);
            return 1;
        }
    }
    return 0;
}

// Where to play without a display: a virtual one, or the headless tour.
const char* const kNoDisplayHint =
    "play it under a virtual display (xvfb-run -a build/apps/tiara/tiara), or see every screen headless "
    "with ./play.sh's tour (scripts/tour.sh)";

// SDL falls back to a driver that shows nothing when there is no display;
// the window would open where no one sees it. Chosen on purpose
// (SDL_VIDEODRIVER), it stays.
bool showsNothing(const char* videoDriver) {
    if (!videoDriver) return true;
    const std::string driver = videoDriver;
    if (driver != "offscreen" && driver != "dummy") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || driver != asked;
}

// Standard error, held while the sound library starts: on a machine without
// a sound card it prints a page of its own lines before the player's one
// line that the game plays silently. Those are dropped; the player's own
// lines ("audio: ...") and everything said when the sound does start are kept.
class HeldStandardError {
public:
    HeldStandardError() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && ::dup2(fileno(file_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    ~HeldStandardError() { release(true); }

    void release(bool showAll) {
        if (saved_ < 0) {
            if (file_) std::fclose(file_), file_ = nullptr;
            return;
        }
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        std::rewind(file_);
        char line[4096];
        while (std::fgets(line, sizeof line, file_))
            if (showAll || std::strncmp(line, "audio: ", 7) == 0) std::fputs(line, stderr);
        std::fclose(file_);
        file_ = nullptr;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// The settings live where a desktop keeps an application's data.
std::string defaultWritableDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/tiara";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tiara";
    return "./tiara-data";
}

// Fingers of the touch screen get small pointer ids of their own; the mouse is 0.
class PointerIds {
public:
    // Returns the id the finger already has, or gives it the lowest free one from 1 up. With
    // fingers 1 and 2 down, lifting the first frees 1, and the next new finger gets 1 again while
    // the other keeps 2. This keeps the ids small however large SDL's own finger ids are.
    int idFor(SDL_FingerID finger) {
        auto it = ids_.find(finger);
        if (it != ids_.end()) return it->second;
        int id = 1;
        while (isUsed(id)) ++id;
        ids_[finger] = id;
        return id;
    }
    void release(SDL_FingerID finger) { ids_.erase(finger); }

private:
    bool isUsed(int id) const {
        for (const auto& entry : ids_)
            if (entry.second == id) return true;
        return false;
    }
    std::map<SDL_FingerID, int> ids_;
};

// One input from the window, held until the frame it goes with.
struct HostInput {
    // Touch uses phase, finger and view; Resize uses size; the other kinds carry nothing more.
    enum class Kind { Touch, Back, Pause, Resume, Resize };
    Kind kind = Kind::Back;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int finger = 0;
    engine::Vec2 view;  // a touch, in view pixels
    engine::Size size;  // a resize: the new drawable size
};

// Inputs reach the game as they do on a phone, and as tiara-sim plays them:
// each touch and back key is followed by a frame before the next one comes,
// and the moves of a finger that pile up within one frame arrive as one (the
// last position).
class InputQueue {
public:
    // A move looks backwards for the newest queued touch of the same finger, passing over other
    // fingers and other kinds of input. If that touch is a move too, it takes over the new
    // position and the queue does not grow: down, move to 10, move to 20 becomes down, move to 20.
    void push(const HostInput& input) {
        if (input.kind == HostInput::Kind::Touch && input.phase == engine::TouchPhase::Moved) {
            for (auto it = inputs_.rbegin(); it != inputs_.rend(); ++it) {
                if (it->kind != HostInput::Kind::Touch || it->finger != input.finger) continue;
                if (it->phase == engine::TouchPhase::Moved) {
                    it->view = input.view;
                    return;
                }
                // The newest touch of this finger is a down or an up, and a move must not be
                // merged past it: an older move belongs to an earlier part of the gesture.
                break;
            }
        }
        inputs_.push_back(input);
    }
    bool empty() const { return inputs_.empty(); }
    // Neither front nor pop checks for an empty queue; callers test empty first.
    const HostInput& front() const { return inputs_.front(); }
    void pop() { inputs_.pop_front(); }

private:
    std::deque<HostInput> inputs_;
};

// These are the inputs after which the simulator runs one frame when it replays a recording; the
// two sides have to agree on the kinds, or the replay drifts.
bool takesAFrame(const HostInput& input) {
    return input.kind == HostInput::Kind::Touch || input.kind == HostInput::Kind::Back;
}

class Player {
public:
    Player(const Options& options, engine::SdlWindow& window, sim::TraceWriter* trace,
           player::SessionRecorder* recorder)
        : options_(options), window_(window), trace_(trace), recorder_(recorder), glue_([] {
              return std::make_unique<GameApplication>();
          }) {}

    int run() {
        engine::Engine& engine = engine::Engine::current();
        const engine::Size drawable = window_.drawableSize();
        frameSize_ = drawable;
        if (recorder_) recorder_->start(int(drawable.width), int(drawable.height), options_.seed);
        if (trace_) trace_->setFrame(0);
        glue_.rendererInit(int(drawable.width), int(drawable.height));

        const long long shotFrame = options_.shotAfter >= 0 ? std::llround(options_.shotAfter * 60) : -1;
        // The phone's pacing rule: whole frames of real time, a stall cut short.
        engine::FrameClock clock(engine.director().animationInterval(), engine::HostGlue::kMaxCatchUpSteps);
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticksPerSecond = double(SDL_GetPerformanceFrequency());

        while (!quit_) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            const Uint64 now = SDL_GetPerformanceCounter();
            const int due = clock.advance(double(now - last) / ticksPerSecond);
            last = now;
            for (int i = 0; i < due; ++i) {
                deliverInputsForOneFrame();
                stepFrame();
            }
            deliverInputsThatTakeNoFrame();
            if (due > 0 || shotFrame == 0) draw(shotFrame >= 0 && frames_ >= shotFrame);
            if (shotTaken_) break;
            const Uint32 sleepMs = Uint32(clock.untilNextStep() * 1000);
            if (sleepMs > 1) SDL_Delay(sleepMs - 1);
        }
        if (recorder_) recorder_->finish();
        if (trace_) trace_->writeExit(status_);
        return status_;
    }

private:
    void stepFrame() {
        // The number is set ahead of the step, so events within the first frame carry 1. Inputs
        // are delivered before this call, so what they cause carries the count of frames already
        // finished.
        if (trace_) trace_->setFrame(frames_ + 1);
        glue_.step();
        ++frames_;
        if (recorder_) recorder_->frameStepped();
    }

    // Background, foreground and resizes at the head of the queue, then at
    // most one touch or back key: the frame that follows is its frame.
    void deliverInputsForOneFrame() {
        deliverInputsThatTakeNoFrame();
        if (inputs_.empty()) return;
        deliver(inputs_.front());
        inputs_.pop();
    }

    void deliverInputsThatTakeNoFrame() {
        // Stops at the first touch or back key even if a pause waits behind it; taking the pause
        // out of turn would change what the game sees.
        while (!inputs_.empty() && !takesAFrame(inputs_.front())) {
            deliver(inputs_.front());
            inputs_.pop();
        }
    }

    void deliver(const HostInput& input) {
        engine::Director& director = engine::Engine::current().director();
        switch (input.kind) {
            case HostInput::Kind::Touch:
                glue_.touches(input.phase, {{input.finger, input.view}});
                // The queue holds view pixels, but a recording holds design units. The conversion
                // happens at delivery, with the frame size that the resizes delivered so far have
                // set.
                if (recorder_) recorder_->touch(input.phase, input.finger, director.convertToGL(input.view));
                break;
            case HostInput::Kind::Back:
                glue_.backKey();
                if (recorder_) recorder_->backKey();
                break;
            case HostInput::Kind::Pause:
                glue_.pause();
                if (recorder_) recorder_->pause();
                break;
            case HostInput::Kind::Resume:
                glue_.resume();
                if (recorder_) recorder_->resume();
                break;
            case HostInput::Kind::Resize:
                // The exact-fit stretch follows the window.
                director.setFrameSize(input.size);
                if (recorder_) recorder_->resized(int(input.size.width), int(input.size.height));
                break;
        }
    }

    void draw(bool saveShot) {
        engine::Engine& engine = engine::Engine::current();
        const engine::Size drawable = window_.drawableSize();
        // Whatever drawing logs is the window's business, not the session's.
        if (trace_) trace_->setQuiet(true);
        engine::RenderQueue queue;
        engine.director().buildRenderQueue(queue);
        window_.makeCurrent();
        // The drawable size is asked for anew on each draw, because a resize may have happened
        // while its queue entry still waits behind a touch.
        engine.renderer().drawFrame(queue, engine.director().winSize(), int(drawable.width), int(drawable.height));
        // The shot is the window's own picture, read back before it is shown.
        std::vector<uint8_t> rgba;
        // After the swap the contents of the back buffer are no longer defined, so the read has to
        // come first.
        if (saveShot) readWindowPixels(int(drawable.width), int(drawable.height), rgba);
        window_.swapBuffers();
        if (trace_) trace_->setQuiet(false);
        if (!saveShot) return;
        // An empty buffer is how readWindowPixels reports failure. A failed shot still ends the
        // loop, with exit status 1, instead of being tried again on the next picture.
        if (rgba.empty() || !engine::writePng(options_.shotFile, int(drawable.width), int(drawable.height), rgba)) {
            std::fprintf(stderr, "tiara: the shot %s could not be saved\n", options_.shotFile.c_str());
            status_ = 1;
        }
        shotTaken_ = true;
    }

    // The window's back buffer, top row first; a window is opaque, so alpha is full.
    static void readWindowPixels(int width, int height, std::vector<uint8_t>& rgba) {
        rgba.clear();
        if (width <= 0 || height <= 0) return;
        std::vector<uint8_t> bottomRowFirst(size_t(width) * size_t(height) * 4);
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}  // errors of earlier calls are not this read's
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomRowFirst.data());
        if (glGetError() != GL_NO_ERROR) return;
        const size_t rowBytes = size_t(width) * 4;
        rgba.resize(bottomRowFirst.size());
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = &bottomRowFirst[size_t(height - 1 - y) * rowBytes];
            uint8_t* dst = &rgba[size_t(y) * rowBytes];
            for (size_t x = 0; x < rowBytes; x += 4) {
                dst[x] = src[x], dst[x + 1] = src[x + 1], dst[x + 2] = src[x + 2];
                dst[x + 3] = 255;
            }
        }
    }

    // Window points to drawable pixels (they differ on high-density screens).
    engine::Vec2 mouseToView(int x, int y) const {
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(window_.window(), &windowW, &windowH);
        const engine::Size drawable = window_.drawableSize();
        // With a window 800 points wide and a drawable of 1600 pixels, x = 100 becomes 200. The
        // lower bound of 1 avoids a division by zero for a window without a size.
        return {float(x) * drawable.width / float(std::max(windowW, 1)),
                float(y) * drawable.height / float(std::max(windowH, 1))};
    }

    void touch(engine::TouchPhase phase, int finger, engine::Vec2 view) {
        HostInput input;
        input.kind = HostInput::Kind::Touch;
        input.phase = phase;
        input.finger = finger;
        input.view = view;
        inputs_.push(input);
    }

    void mouse(engine::TouchPhase phase, int x, int y) { touch(phase, 0, mouseToView(x, y)); }

    // Finger positions come normalised to the window.
    void finger(engine::TouchPhase phase, const SDL_TouchFingerEvent& f) {
        const engine::Size drawable = window_.drawableSize();
        // A position of 0.5 across a drawable of 1024 pixels becomes 512. A finger seen for the
        // first time gets its id here, whatever the phase.
        touch(phase, fingers_.idFor(f.fingerId), engine::Vec2(f.x * drawable.width, f.y * drawable.height));
    }

    void queue(HostInput::Kind kind) {
        HostInput input;
        input.kind = kind;
        inputs_.push(input);
    }

    void setBackground(bool background) {
        // Hiding and minimising can both be reported for one change, and a window can be reported
        // as shown when it first opens. Only a real change is queued, so pauses and resumes
        // alternate, starting with a pause.
        if (background == inBackground_) return;
        inBackground_ = background;
        queue(background ? HostInput::Kind::Pause : HostInput::Kind::Resume);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: {
                        const engine::Size size = window_.drawableSize();
                        if (size.width == frameSize_.width && size.height == frameSize_.height) break;
                        frameSize_ = size;
                        HostInput input;
                        input.kind = HostInput::Kind::Resize;
                        input.size = size;
                        inputs_.push(input);
                        break;
                    }
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED: setBackground(true); break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED: setBackground(false); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    mouse(engine::TouchPhase::Began, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    mouse(engine::TouchPhase::Moved, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    mouse(engine::TouchPhase::Ended, e.button.x, e.button.y);
                }
                break;
            case SDL_FINGERDOWN: finger(engine::TouchPhase::Began, e.tfinger); break;
            case SDL_FINGERMOTION: finger(engine::TouchPhase::Moved, e.tfinger); break;
            case SDL_FINGERUP:
                finger(engine::TouchPhase::Ended, e.tfinger);
                fingers_.release(e.tfinger.fingerId);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE))
                    queue(HostInput::Kind::Back);
                break;
            default: break;
        }
    }

    const Options& options_;
    engine::SdlWindow& window_;
    sim::TraceWriter* trace_;
    player::SessionRecorder* recorder_;
    engine::HostGlue glue_;
    InputQueue inputs_;
    PointerIds fingers_;
    engine::Size frameSize_{0, 0};
    long long frames_ = 0;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool quit_ = false;
    bool shotTaken_ = false;
    int status_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = parseOptions(argc, argv, options)) return status < 0 ? 0 : status;

    // Before the window opens, so that a wrong path costs no window.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile(nullptr, std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> recordFile(nullptr, std::fclose);
    for (auto [path, file] : {std::pair{&options.traceFile, &traceFile}, std::pair{&options.recordFile, &recordFile}}) {
        if (path->empty()) continue;
        file->reset(std::fopen(path->c_str(), "w"));
        if (!*file) {
            std::fprintf(stderr, "tiara: cannot write %s: %s\n", path->c_str(), std::strerror(errno));
            return 1;
        }
    }
    // Line by line, so that the trace can be followed while the game runs.
    if (traceFile) std::setvbuf(traceFile.get(), nullptr, _IOLBF, 0);

    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::create("Tiara", options.width, options.height);
    if (!window || !window->makeCurrent()) {
        std::fprintf(stderr, "tiara: no window with GL ES 2 could be opened (is there a display?); %s\n",
                     kNoDisplayHint);
        return 1;
    }
    // A shot needs no one to look at the window; a session does.
    if (options.shotAfter < 0 && showsNothing(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "tiara: no display to show the window on (SDL found only its %s driver); %s\n",
                     SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no", kNoDisplayHint);
        window.reset();
        SDL_Quit();
        return 1;
    }
    int status = 1;
    {
        engine::Engine engine;
        std::unique_ptr<engine::Renderer> renderer = engine::makeGlesRenderer(engine.textures(), engine.atlas());
        if (!renderer) {
            std::fprintf(stderr, "tiara: the GL renderer cannot start on this display\n");
            return 1;
        }
        engine.setRenderer(std::move(renderer));
        {
            HeldStandardError held;
            engine.audio().setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
            held.release(SDL_WasInit(SDL_INIT_AUDIO) != 0);
        }

        std::error_code error;
        if (!std::filesystem::is_directory(options.assets, error))
            std::fprintf(stderr, "tiara: asset directory %s not found; nothing will show\n", options.assets.c_str());
        engine.files().setSearchPaths({options.assets});
        engine.files().setPictureScale(options.assetsScale);
        engine.files().setWritablePath(options.writable.empty() ? defaultWritableDir() : options.writable);

        // A recording replays only with the random choices it was played with.
        if (!options.recordFile.empty() && !options.seed) options.seed = engine::arc4random();
        if (options.seed) engine::seedRandom(*options.seed);

        std::optional<sim::TraceWriter> trace;
        if (traceFile) {
            trace.emplace(traceFile.get());
            engine.addListener(&*trace);
        }
        std::optional<player::SessionRecorder> recorder;
        if (recordFile) recorder.emplace(recordFile.get());

        Player player(options, *window, trace ? &*trace : nullptr, recorder ? &*recorder : nullptr);
        status = player.run();
        if (trace) engine.removeListener(&*trace);
    }
    window.reset();
    SDL_Quit();
    return status;
}
