// What drawing a frame costs headless (surfaceless EGL, GL ES 2): walking a
// 200-sprite scene into a render queue, and drawing that queue, with the
// pictures in long runs (few draw calls) or alternating (one call a sprite);
// and the game's own screens on the placeholder pack: draw calls of a steady
// frame, the CPU of one frame's walk and submission, the first frame after
// entering, the decoded pixels kept once a screen shows, and the pictures
// decoded while a screen plays.

#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PackDir.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "nodes/Layer.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "platform/egl/HeadlessContext.h"
#include "platform/gles/GlesRenderer.h"

#include "BathView.h"
#include "DancePartyView.h"
#include "HomeScreen.h"
#include "LevelSelection.h"
#include "Pool_View.h"
#include "Princess_Phase3.h"
#include "SharedState.h"

using namespace engine;

namespace {

constexpr int kPictures = 4;
constexpr int kWidth = 1024, kHeight = 768;

// Four 128 x 128 pictures in a fresh directory, removed at the end of the run.
class PictureDir {
public:
    PictureDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tiara-render-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        for (int i = 0; i < kPictures; ++i) {
            std::vector<uint8_t> rgba(128 * 128 * 4);
            for (size_t p = 0; p < rgba.size(); p += 4) {
                rgba[p] = uint8_t(60 * i), rgba[p + 1] = uint8_t(255 - 60 * i), rgba[p + 2] = 128;
                rgba[p + 3] = uint8_t((p / 4) % 7 == 0 ? 128 : 255);
            }
            writePng(path_ + "/" + name(i), 128, 128, rgba);
        }
    }
    ~PictureDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    static std::string name(int i) { return "bench-" + std::to_string(i) + ".png"; }

private:
    std::string path_;
};

// The headless context made current and the GL ES 2 renderer started on it;
// false, with the benchmark skipped and why, on a machine that has neither.
bool startRenderer(benchmark::State& state, HeadlessContext* gl, Engine& engine) {
    engine.setLogToStderr(false);
    if (!gl || !gl->makeCurrent()) {
        state.SkipWithError("no headless GL (EGL surfaceless) on this machine");
        return false;
    }
    std::unique_ptr<Renderer> renderer = makeGlesRenderer(engine.textures(), engine.atlas());
    if (!renderer) {
        state.SkipWithError("the GL ES 2 renderer cannot start");
        return false;
    }
    engine.setRenderer(std::move(renderer));
    return true;
}

// n sprites over the design canvas; `runLength` sprites in a row share a picture.
std::unique_ptr<Scene> spriteScene(int n, int runLength) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    for (int i = 0; i < n; ++i) {
        auto sprite = Sprite::create(PictureDir::name((i / runLength) % kPictures));
        sprite->setPosition(float(i % 20) * 50 + 40, float(i / 20) * 70 + 40);
        sprite->setRotation(float(i % 9) * 5);
        sprite->setOpacity(uint8_t(155 + i % 100));
        layer->addChild(std::move(sprite));
    }
    scene->addChild(std::move(layer));
    return scene;
}

struct Fixture {
    PictureDir pictures;
    std::unique_ptr<HeadlessContext> gl = HeadlessContext::create(kWidth, kHeight);
    Engine engine;

    bool ready(benchmark::State& state, int sprites, int runLength) {
        if (pictures.path().empty()) {
            state.SkipWithError("no scratch folder for the pictures");
            return false;
        }
        if (!startRenderer(state, gl.get(), engine)) return false;
        engine.files().setSearchPaths({pictures.path()});
        engine.director().setFrameSize(Size(kWidth, kHeight));
        engine.director().runWithScene(spriteScene(sprites, runLength));
        engine.director().stepFrame(1.0f / 60);
        return true;
    }

    ~Fixture() {
        // The renderer's GL objects go while the context is still there.
        if (gl) gl->makeCurrent();
        engine.setRenderer(makeNullRenderer());
    }
};

void RenderQueueBuild(benchmark::State& state) {
    Fixture f;
    if (!f.ready(state, int(state.range(0)), 25)) return;
    RenderQueue queue;
    for (auto _ : state) {
        queue.clear();
        f.engine.director().buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.quads().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RenderQueueBuild)->Arg(200);

// Queue build and draw, waited for to the end (glFinish), as a frame of the player.
void BuildAndDraw(benchmark::State& state) {
    Fixture f;
    if (!f.ready(state, int(state.range(0)), int(state.range(1)))) return;
    RenderQueue queue;
    for (auto _ : state) {
        queue.clear();
        f.engine.director().buildRenderQueue(queue);
        f.engine.renderer().drawFrame(queue, f.engine.director().winSize(), kWidth, kHeight);
        glFinish();
    }
    state.counters["drawCalls"] = f.engine.renderer().drawCallsLastFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 200 sprites in runs of 25 (8 draw calls) and alternating pictures (200 calls).
BENCHMARK(BuildAndDraw)->Args({200, 25})->Args({200, 1})->Unit(benchmark::kMicrosecond);

// --- The game's screens ---------------------------------------------------------

struct ScreenRow {
    const char* name;
    std::unique_ptr<Scene> (*scene)();
};

constexpr ScreenRow kScreens[] = {
    {"title", &HomeScreen::scene}, {"chooser", &LevelSelection::scene}, {"pool", &Pool_View::scene},
    {"bath", &BathView::scene},    {"spa", &Princess_Phase3::scene},    {"party", &DancePartyView::scene},
};

// The game on the placeholder pack, drawn headless at 1024 x 768.
struct ScreenFixture {
    std::unique_ptr<HeadlessContext> gl = HeadlessContext::create(kWidth, kHeight);
    Engine engine;
    std::string writable;

    bool ready(benchmark::State& state) {
        if (!std::filesystem::is_directory(packDir())) {
            state.SkipWithError("no placeholder pack (build the asset_pack target or set TIARA_ASSETS)");
            return false;
        }
        if (!startRenderer(state, gl.get(), engine)) return false;
        std::string pattern = (std::filesystem::temp_directory_path() / "tiara-render-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) writable = pattern + "/";
        engine.files().setSearchPaths({packDir()});
        engine.files().setWritablePath(writable);
        Director& director = engine.director();
        director.setFrameSize(Size(kWidth, kHeight));
        director.setDesignResolution(Size(kWidth, kHeight), ResolutionPolicy::ExactFit);
        resetSharedState();
        return true;
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) engine.director().stepFrame(1.0f / 60);
    }

    void draw(RenderQueue& queue) {
        queue.clear();
        engine.director().buildRenderQueue(queue);
        engine.renderer().drawFrame(queue, engine.director().winSize(), kWidth, kHeight);
    }

    ~ScreenFixture() {
        if (gl) gl->makeCurrent();
        engine.director().purge();
        engine.setRenderer(makeNullRenderer());
        std::error_code ignored;
        if (!writable.empty()) std::filesystem::remove_all(writable, ignored);
    }
};

// A screen after 3 s of its idle life: the draw calls of one frame (a
// counter; counts do not vary), and the CPU of the frame's queue walk and
// submission (the GPU's work is waited for outside the timing).
void ScreenRender(benchmark::State& state, const ScreenRow& screen) {
    ScreenFixture f;
    if (!f.ready(state)) return;
    f.engine.director().runWithScene(screen.scene());
    f.step(180);
    RenderQueue queue;
    f.draw(queue);
    glFinish();
    for (auto _ : state) {
        f.draw(queue);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = f.engine.renderer().drawCallsLastFrame();
    state.counters["quads"] = double(queue.quads().size());
}

void ScreenDrawCalls(benchmark::State& state, const ScreenRow& screen) {
    ScreenFixture f;
    if (!f.ready(state)) return;
    f.engine.director().runWithScene(screen.scene());
    f.step(180);
    RenderQueue queue;
    for (auto _ : state) {
        f.draw(queue);
        glFinish();
    }
    state.counters["draw_calls"] = f.engine.renderer().drawCallsLastFrame();
}

// Entering a screen from nothing: its build and first frame step (untimed,
// reported as enter_ms), then the first frame drawn and waited for (timed).
// decoded_bytes_kept: decoded pixels the cache holds once it has shown.
void ScreenFirstFrame(benchmark::State& state, const ScreenRow& screen) {
    ScreenFixture f;
    if (!f.ready(state)) return;
    Director& director = f.engine.director();
    director.runWithScene(Scene::create());
    f.step(2);
    RenderQueue queue;
    double enterSeconds = 0;
    size_t keptBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        director.replaceScene(screen.scene());
        f.step(1);
        glFinish();
        enterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        f.draw(queue);
        glFinish();
        state.PauseTiming();
        keptBytes = f.engine.textures().decodedBytes();
        director.replaceScene(Scene::create());
        f.step(2);
        f.engine.textures().removeAll();
        state.ResumeTiming();
    }
    state.counters["enter_ms"] = benchmark::Counter(enterSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["decoded_bytes_kept"] = double(keptBytes);
}

// A screen left to play for 20 s after its first frame, every frame drawn:
// the pictures decoded while it showed (all it can show should have been
// decoded in its preparation, before its first frame).
void ScreenPlayDecodes(benchmark::State& state, const ScreenRow& screen) {
    ScreenFixture f;
    if (!f.ready(state)) return;
    Director& director = f.engine.director();
    RenderQueue queue;
    long decoded = 0;
    for (auto _ : state) {
        director.runWithScene(screen.scene());
        f.step(1);
        f.draw(queue);
        const long before = f.engine.textures().picturesDecoded();
        for (int frame = 0; frame < 20 * 60; ++frame) {
            f.step(1);
            f.draw(queue);
        }
        decoded = f.engine.textures().picturesDecoded() - before;
    }
    state.counters["decoded_while_shown"] = double(decoded);
}

// Every screen shown once, one after another, as a visit through the game:
// the decoded pixels the cache holds at the end, and how many pictures.
void DecodedBytesKept(benchmark::State& state) {
    ScreenFixture f;
    if (!f.ready(state)) return;
    RenderQueue queue;
    size_t kept = 0, pictures = 0;
    for (auto _ : state) {
        for (const ScreenRow& screen : kScreens) {
            f.engine.director().replaceScene(screen.scene());
            f.step(60);
            f.draw(queue);
        }
        glFinish();
        kept = f.engine.textures().decodedBytes();
        pictures = f.engine.textures().size();
    }
    state.counters["decoded_bytes_kept"] = double(kept);
    state.counters["pictures"] = double(pictures);
}
BENCHMARK(DecodedBytesKept)->Name("decoded_bytes_kept/all_screens")->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    for (const ScreenRow& screen : kScreens) {
        benchmark::RegisterBenchmark((std::string("draw_calls/") + screen.name).c_str(), ScreenDrawCalls, screen)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("render/") + screen.name).c_str(), ScreenRender, screen)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("first_frame/") + screen.name).c_str(), ScreenFirstFrame, screen)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark((std::string("play_decodes/") + screen.name).c_str(), ScreenPlayDecodes, screen)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
