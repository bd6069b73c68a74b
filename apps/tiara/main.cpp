// tiara: the game in a desktop window. Mouse and touch screen are the
// player's fingers, Escape and Backspace the Android back key; hiding or
// minimising the window sends the game to the background.

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FixedStep.h"
#include "GameApplication.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/HostGlue.h"
#include "engine/RenderQueue.h"
#include "engine/TextureCache.h"
#include "engine/platform/gles/GlesRenderer.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace {

const char* const kUsage =
    "usage: tiara [--frame W H] [--assets DIR] [--writable DIR] [--shot-after SECONDS FILE]\n"
    "  --frame W H        starting window size in pixels (default 1024 768)\n"
    "  --assets DIR       pictures, particle lists and sounds (default: the placeholder pack)\n"
    "  --writable DIR     where the settings are kept (default: ~/.local/share/tiara)\n"
    "  --shot-after S F   after S seconds of game time save the frame shown as the PNG F and quit\n"
    "Mouse or touch screen: the finger. Escape or Backspace: the back key.\n";

constexpr int kMaxFramesPerIteration = 4;

struct Options {
    int width = 1024, height = 768;
    std::string assets = TIARA_DEFAULT_ASSETS;
    std::string writable;
    double shotAfter = -1;
    std::string shotFile;
};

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
        } else {
            std::fprintf(stderr, "tiara: unknown or incomplete option %s\n%s", arg.c_str(), kUsage);
            return 1;
        }
    }
    return 0;
}

// The settings live where a desktop keeps an application's data.
std::string defaultWritableDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/tiara";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tiara";
    return "./tiara-data";
}

// Fingers of the touch screen get small pointer ids of their own; the mouse is 0.
class PointerIds {
public:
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

class Player {
public:
    Player(const Options& options, engine::SdlWindow& window)
        : options_(options), window_(window), glue_([] { return std::make_unique<GameApplication>(); }) {}

    int run() {
        engine::Engine& engine = engine::Engine::current();
        const engine::Size drawable = window_.drawableSize();
        glue_.rendererInit(int(drawable.width), int(drawable.height));

        const long long shotFrame = options_.shotAfter >= 0 ? std::llround(options_.shotAfter * 60) : -1;
        long long frames = 0;
        player::FixedStep clock(engine.director().animationInterval(), kMaxFramesPerIteration);
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticksPerSecond = double(SDL_GetPerformanceFrequency());

        while (!quit_) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            const Uint64 now = SDL_GetPerformanceCounter();
            const int due = clock.advance(double(now - last) / ticksPerSecond);
            last = now;
            for (int i = 0; i < due; ++i) {
                glue_.step();
                ++frames;
            }
            if (due > 0 || shotFrame == 0) draw(shotFrame >= 0 && frames >= shotFrame);
            if (shotTaken_) break;
            const Uint32 sleepMs = Uint32(clock.untilNextStep() * 1000);
            if (sleepMs > 1) SDL_Delay(sleepMs - 1);
        }
        return status_;
    }

private:
    void draw(bool saveShot) {
        engine::Engine& engine = engine::Engine::current();
        const engine::Size drawable = window_.drawableSize();
        engine::RenderQueue queue;
        engine.director().buildRenderQueue(queue);
        window_.makeCurrent();
        engine.renderer().drawFrame(queue, engine.director().winSize(), int(drawable.width), int(drawable.height));
        // The shot is the window's own picture, read back before it is shown.
        std::vector<uint8_t> rgba;
        if (saveShot) readWindowPixels(int(drawable.width), int(drawable.height), rgba);
        window_.swapBuffers();
        if (!saveShot) return;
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
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        }  // errors of earlier calls are not this read's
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
        return {float(x) * drawable.width / float(std::max(windowW, 1)),
                float(y) * drawable.height / float(std::max(windowH, 1))};
    }

    void mouse(engine::TouchPhase phase, int x, int y) { glue_.touches(phase, {{0, mouseToView(x, y)}}); }

    // Finger positions come normalised to the window.
    void finger(engine::TouchPhase phase, const SDL_TouchFingerEvent& f) {
        const engine::Size drawable = window_.drawableSize();
        glue_.touches(phase, {{fingers_.idFor(f.fingerId), engine::Vec2(f.x * drawable.width, f.y * drawable.height)}});
    }

    void setBackground(bool background) {
        if (background == inBackground_) return;
        inBackground_ = background;
        if (background)
            glue_.pause();
        else
            glue_.resume();
    }

    void handle(const SDL_Event& e) {
        engine::Director& director = engine::Engine::current().director();
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // The exact-fit stretch follows the window.
                        director.setFrameSize(window_.drawableSize());
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        setBackground(true);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        setBackground(false);
                        break;
                    default:
                        break;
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
            case SDL_FINGERDOWN:
                finger(engine::TouchPhase::Began, e.tfinger);
                break;
            case SDL_FINGERMOTION:
                finger(engine::TouchPhase::Moved, e.tfinger);
                break;
            case SDL_FINGERUP:
                finger(engine::TouchPhase::Ended, e.tfinger);
                fingers_.release(e.tfinger.fingerId);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE))
                    glue_.backKey();
                break;
            default:
                break;
        }
    }

    const Options& options_;
    engine::SdlWindow& window_;
    engine::HostGlue glue_;
    PointerIds fingers_;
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

    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::create("Tiara", options.width, options.height);
    if (!window || !window->makeCurrent()) {
        std::fprintf(stderr,
                     "tiara: no window with GL ES 2 could be opened (is there a display?); "
                     "tiara-sim plays the game without one\n");
        return 1;
    }
    int status = 1;
    {
        engine::Engine engine;
        std::unique_ptr<engine::Renderer> renderer = engine::makeGlesRenderer();
        if (!renderer) {
            std::fprintf(stderr, "tiara: the GL renderer cannot start on this display\n");
            return 1;
        }
        engine.setRenderer(std::move(renderer));
        engine.audio().setBackend(std::make_unique<engine::SdlMixerAudioBackend>());

        std::error_code error;
        if (!std::filesystem::is_directory(options.assets, error))
            std::fprintf(stderr, "tiara: asset directory %s not found; nothing will show\n", options.assets.c_str());
        engine.files().setSearchPaths({options.assets});
        engine.files().setWritablePath(options.writable.empty() ? defaultWritableDir() : options.writable);

        Player player(options, *window);
        status = player.run();
    }
    window.reset();
    SDL_Quit();
    return status;
}
