// What a frame costs: stepping actions and timers, and walking the tree into
// a render queue, for scenes about the size of the game's busiest screens.

#include <benchmark/benchmark.h>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Layer.h"
#include "engine/RenderQueue.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

// A scene of n sprites, each running a forever sway like the screens' props.
std::unique_ptr<Scene> swayingScene(int n) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    for (int i = 0; i < n; ++i) {
        auto sprite = Sprite::create();
        sprite->setContentSize(Size(64, 64));
        sprite->setPosition(float(i % 32) * 32, float(i / 32) * 32);
        sprite->runAction(repeatForever(sequence(rotateTo(3.5f, 5), rotateTo(3.5f, -5))));
        layer->addChild(std::move(sprite), i % 3);
    }
    scene->addChild(std::move(layer));
    return scene;
}

void FrameStep(benchmark::State& state) {
    Engine engine;
    engine.setLogToStderr(false);
    engine.director().runWithScene(swayingScene(int(state.range(0))));
    engine.director().stepFrame(1.0f / 60);
    for (auto _ : state) engine.director().stepFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameStep)->Arg(50)->Arg(200)->Arg(1000);

void RenderQueueBuild(benchmark::State& state) {
    Engine engine;
    engine.setLogToStderr(false);
    engine.director().runWithScene(swayingScene(int(state.range(0))));
    engine.director().stepFrame(1.0f / 60);
    RenderQueue queue;
    for (auto _ : state) {
        queue.clear();
        engine.director().buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.quads().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RenderQueueBuild)->Arg(50)->Arg(200)->Arg(1000);

void TimersScheduledAgainWhilePending(benchmark::State& state) {
    Engine engine;
    engine.setLogToStderr(false);
    auto scene = Scene::create();
    engine.director().runWithScene(std::move(scene));
    engine.director().stepFrame(1.0f / 60);
    Scene* running = engine.director().runningScene();
    for (auto _ : state) {
        for (unsigned k = 0; k < 64; ++k) running->scheduleTimer(TimerKey::number(k), [] {}, 1.0f, false);
        engine.director().stepFrame(1.0f / 60);
    }
}
BENCHMARK(TimersScheduledAgainWhilePending);

}  // namespace
