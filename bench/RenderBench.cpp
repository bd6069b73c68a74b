// What drawing a frame costs headless (surfaceless EGL, GL ES 2): walking a
// 200-sprite scene into a render queue, and drawing that queue, with the
// pictures in long runs (few draw calls) or alternating (one call a sprite).

#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Layer.h"
#include "engine/RenderQueue.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/platform/egl/HeadlessContext.h"
#include "engine/platform/gles/GlesRenderer.h"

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
        engine.setLogToStderr(false);
        if (!gl || !gl->makeCurrent() || pictures.path().empty()) {
            state.SkipWithError("no headless GL (EGL surfaceless) on this machine");
            return false;
        }
        std::unique_ptr<Renderer> renderer = makeGlesRenderer();
        if (!renderer) {
            state.SkipWithError("the GL ES 2 renderer cannot start");
            return false;
        }
        engine.setRenderer(std::move(renderer));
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

}  // namespace
