// What a frame costs: stepping actions and timers, and walking the tree into
// a render queue, for scenes about the size of the game's busiest screens.
// Each benchmark also reports the heap allocations one iteration makes
// ("allocs"): a frame step or a queue walk in a steady scene should make none.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "PropEngine.h"
#include "actions/Action.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "nodes/Layer.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"

namespace {
std::atomic<unsigned long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// A scene of n sprites on three z levels, each running a forever sway like the screens' props.
std::unique_ptr<Scene> swayingScene(int n) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    for (int i = 0; i < n; ++i) {
        auto sprite = Sprite::create("prop.png");
        sprite->setPosition(float(i % 32) * 32, float(i / 32) * 32);
        sprite->runAction(repeatForever(sequence(rotateTo(3.5f, 5), rotateTo(3.5f, -5))));
        layer->addChild(std::move(sprite), i % 3);
    }
    scene->addChild(std::move(layer));
    return scene;
}

void reportAllocations(benchmark::State& state, unsigned long long before) {
    state.counters["allocs"] =
        benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void FrameStep(benchmark::State& state) {
    PropEngine bench;
    Director& director = bench.engine().director();
    director.runWithScene(swayingScene(int(state.range(0))));
    director.stepFrame(1.0f / 60);
    const unsigned long long before = allocations.load();
    for (auto _ : state) director.stepFrame(1.0f / 60);
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameStep)->Arg(50)->Arg(200)->Arg(1000);

void RenderQueueBuild(benchmark::State& state) {
    PropEngine bench;
    Director& director = bench.engine().director();
    director.runWithScene(swayingScene(int(state.range(0))));
    director.stepFrame(1.0f / 60);
    RenderQueue queue;
    director.buildRenderQueue(queue);  // the queue keeps its capacity from here on
    if (queue.quads().size() != size_t(state.range(0))) state.SkipWithError("sprites queued no quads");
    const unsigned long long before = allocations.load();
    for (auto _ : state) {
        queue.clear();
        director.buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.quads().data());
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RenderQueueBuild)->Arg(50)->Arg(200)->Arg(1000);

// n pending one-shots on one node, every one of them scheduled again each frame
// (a screen re-arming its timers on every touch).
void TimersScheduledAgainWhilePending(benchmark::State& state) {
    PropEngine bench;
    Director& director = bench.engine().director();
    director.runWithScene(Scene::create());
    director.stepFrame(1.0f / 60);
    Scene* running = director.runningScene();
    const unsigned n = unsigned(state.range(0));
    for (unsigned k = 0; k < n; ++k)
        running->scheduleTimer(
            TimerKey::number(k), [] {}, 1000.0f, false);
    const unsigned long long before = allocations.load();
    for (auto _ : state) {
        for (unsigned k = 0; k < n; ++k)
            running->scheduleTimer(
                TimerKey::number(k), [] {}, 1000.0f, false);
        director.stepFrame(1.0f / 60);
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TimersScheduledAgainWhilePending)->Arg(64)->Arg(512);

}  // namespace
