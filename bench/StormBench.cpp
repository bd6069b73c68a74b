// The sprite storm: N sprites that each run the idle motion the screens give
// their props (a repeat-forever spawn of a move by (+40, 0) and back, a scale
// to 1.1 and back and a rotation to 5 degrees and back, 1.5 s each way) and
// hold a one-shot timer of 1 to 2 s that arms itself again when it fires, so
// every frame has N pending timers. bench/peer/ runs the same storm in Godot 3.
//
//   sprite_storm/N             one frame step (actions and timers)
//   sprite_storm_queue/N       one frame step and the render-queue walk
//   sprite_storm_enter_exit/N  a prepared layer of N storm sprites entering the
//                              running scene, then removed, destroyed and swept
//   sprite_storm_exit_after_play/N  the same layer torn down after 10 s of
//                              play: every timer has fired and armed itself
//                              again, every action has gone round
//
// "per_sprite" is the time of one frame divided by N.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "PropEngine.h"
#include "actions/Action.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "nodes/Layer.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// The storm's engine: a running scene, one frame in.
class StormEngine : public PropEngine {
public:
    StormEngine() {
        director().runWithScene(Scene::create());
        director().stepFrame(kFrame);
    }
};

// The one-shot timer of storm sprite i: 1 to 2 s, spread over the sprites.
float timerDelay(int i) { return 1.0f + float((i * 7919) % 1000) / 1000.0f; }

class StormSprite : public Sprite {
public:
    StormSprite(int index) : Sprite("prop.png"), index_(index) {}
    void arm() {
        scheduleTimer(
            TimerKey::number(1), [this] { fired(); }, timerDelay(index_), false);
    }

private:
    void fired() {
        ++firings_;
        arm();
    }
    int index_;
    unsigned firings_ = 0;
};

ActionPtr stormMotion() {
    constexpr float kWay = 1.5f;
    return repeatForever(spawn(sequence(moveBy(kWay, {40, 0}), moveBy(kWay, {-40, 0})),
                               sequence(scaleTo(kWay, 1.1f), scaleTo(kWay, 1.0f)),
                               sequence(rotateTo(kWay, 5), rotateTo(kWay, 0))));
}

// A layer of n storm sprites on a 1024 x 768 grid, not yet in a scene.
std::unique_ptr<Layer> stormLayer(int n) {
    auto layer = Layer::create();
    for (int i = 0; i < n; ++i) {
        auto sprite = std::make_unique<StormSprite>(i);
        sprite->setPosition(float(i % 100) * 10 + 12, float((i / 100) % 76) * 10 + 4);
        sprite->runAction(stormMotion());
        sprite->arm();
        layer->addChild(std::move(sprite));
    }
    return layer;
}

void perSprite(benchmark::State& state) {
    state.counters["per_sprite"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SpriteStorm(benchmark::State& state) {
    StormEngine storm;
    storm.director().runningScene()->addChild(stormLayer(int(state.range(0))));
    // Past the first timers, so every phase of the storm is in the measured frames.
    for (int i = 0; i < 150; ++i) storm.director().stepFrame(kFrame);
    for (auto _ : state) storm.director().stepFrame(kFrame);
    perSprite(state);
}
BENCHMARK(SpriteStorm)->Name("sprite_storm")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void SpriteStormQueue(benchmark::State& state) {
    StormEngine storm;
    storm.director().runningScene()->addChild(stormLayer(int(state.range(0))));
    for (int i = 0; i < 150; ++i) storm.director().stepFrame(kFrame);
    RenderQueue queue;
    storm.director().buildRenderQueue(queue);
    if (queue.quads().size() != size_t(state.range(0))) state.SkipWithError("the storm queued no quads");
    for (auto _ : state) {
        storm.director().stepFrame(kFrame);
        queue.clear();
        storm.director().buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.quads().data());
    }
    perSprite(state);
}
BENCHMARK(SpriteStormQueue)
    ->Name("sprite_storm_queue")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The layer is built outside the clock; entering is adding it to the running
// scene, tearing down is removing it and the end of the frame that destroys it.
void SpriteStormEnterExit(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    StormEngine storm;
    double enterSeconds = 0, exitSeconds = 0;
    for (auto _ : state) {
        std::unique_ptr<Layer> layer = stormLayer(int(state.range(0)));
        Layer* raw = layer.get();
        const auto start = Clock::now();
        storm.director().runningScene()->addChild(std::move(layer));
        const auto entered = Clock::now();
        raw->removeFromParent();
        // The frame that destroys it, and the next, whose step sweeps its actions and timers.
        storm.director().stepFrame(kFrame);
        storm.director().stepFrame(kFrame);
        const auto gone = Clock::now();
        const double enter = std::chrono::duration<double>(entered - start).count();
        const double exit = std::chrono::duration<double>(gone - entered).count();
        enterSeconds += enter;
        exitSeconds += exit;
        state.SetIterationTime(enter + exit);
    }
    state.counters["enter"] = benchmark::Counter(enterSeconds, benchmark::Counter::kAvgIterations);
    state.counters["exit"] = benchmark::Counter(exitSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(SpriteStormEnterExit)
    ->Name("sprite_storm_enter_exit")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Teardown after play should cost what a fresh layer's does: "exit" here
// against sprite_storm_enter_exit's.
void SpriteStormExitAfterPlay(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    StormEngine storm;
    double exitSeconds = 0;
    for (auto _ : state) {
        std::unique_ptr<Layer> layer = stormLayer(int(state.range(0)));
        Layer* raw = layer.get();
        storm.director().runningScene()->addChild(std::move(layer));
        for (int i = 0; i < 600; ++i) storm.director().stepFrame(kFrame);
        const auto start = Clock::now();
        raw->removeFromParent();
        storm.director().stepFrame(kFrame);
        storm.director().stepFrame(kFrame);
        const double exit = std::chrono::duration<double>(Clock::now() - start).count();
        exitSeconds += exit;
        state.SetIterationTime(exit);
    }
    state.counters["exit"] = benchmark::Counter(exitSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(SpriteStormExitAfterPlay)
    ->Name("sprite_storm_exit_after_play")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
