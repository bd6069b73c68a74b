// The sprite storm of bench/StormBench.cpp written by hand on flat arrays:
// the floor an engine's general stepping is measured against. Each sprite's
// three motions (a move by (+40, 0), a scale to 1.1 and a rotation to 5
// degrees, 1.5 s each way and back, for ever) and its one-shot timer of 1 to
// 2 s that arms itself again, with the engine's arithmetic: elapsed time in
// double, t = elapsed / duration, a linear blend in float, the end value
// exactly on finishing and the leftover carried into the way back.
// The three motions are of one length and start together, so the fastest
// hand-written way keeps one clock for them and divides once (the engine's
// pass does the same for such blends); the way with a clock for each motion
// is kept beside it.
//
//   loop_storm/N              one frame of N sprites, the motions on one clock;
//                             "per_sprite" is its time over N
//   loop_storm_clock_each/N   the same, a clock for each motion

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kWay = 1.5f;
constexpr double kTimeEpsilon = 1e-6;

// What a frame writes of a sprite, as a node keeps it.
struct Geometry {
    float x, y, scaleX, scaleY, rotation;
    bool dirty;
};

// One motion there and back: the ends of each way, the way it is on and its clock.
struct Motion {
    float from[2], to[2];  // [0] there, [1] back
    double elapsed = 0;
    int way = 0;
};

struct Storm {
    std::vector<Geometry> geometry;
    std::vector<Motion> moveX, scale, rotate;
    std::vector<double> timerElapsed;
    std::vector<float> timerDelay;
    std::vector<unsigned> firings;

    explicit Storm(int n) {
        geometry.resize(size_t(n));
        moveX.resize(size_t(n));
        scale.resize(size_t(n));
        rotate.resize(size_t(n));
        timerElapsed.assign(size_t(n), 0);
        timerDelay.resize(size_t(n));
        firings.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            const float x = float(i % 100) * 10 + 12, y = float((i / 100) % 76) * 10 + 4;
            geometry[size_t(i)] = {x, y, 1, 1, 0, true};
            moveX[size_t(i)] = {{x, x + 40}, {x + 40, x}};
            scale[size_t(i)] = {{1, 1.1f}, {1.1f, 1}};
            rotate[size_t(i)] = {{0, 5}, {5, 0}};
            timerDelay[size_t(i)] = 1.0f + float((i * 7919) % 1000) / 1000.0f;
        }
    }

    // The value of a motion after dt: on the end exactly when a way finishes.
    static float advance(Motion& m, float dt) {
        m.elapsed += dt;
        if (m.elapsed + kTimeEpsilon >= kWay) {
            const float end = m.to[m.way];
            m.elapsed = m.elapsed - kWay;  // the leftover goes on to the way back
            if (m.elapsed < 0) m.elapsed = 0;
            m.way ^= 1;
            return end;
        }
        const float t = float(m.elapsed / kWay);
        return m.from[m.way] + (m.to[m.way] - m.from[m.way]) * t;
    }

    void frame(float dt) {
        const size_t n = geometry.size();
        for (size_t i = 0; i < n; ++i) {
            Geometry& g = geometry[i];
            g.x = advance(moveX[i], dt);
            const float s = advance(scale[i], dt);
            g.scaleX = g.scaleY = s;
            g.rotation = advance(rotate[i], dt);
            g.dirty = true;
        }
        timers(timerElapsed, timerDelay, firings, dt);
    }

    // Each sprite's one-shot: fires, counts and arms itself again.
    static void timers(std::vector<double>& elapsed, const std::vector<float>& delay, std::vector<unsigned>& firings,
                       float dt) {
        for (size_t i = 0; i < elapsed.size(); ++i) {
            elapsed[i] += dt;
            if (elapsed[i] + kTimeEpsilon >= delay[i]) {
                elapsed[i] = 0;  // armed again
                ++firings[i];
            }
        }
    }
};

// The same storm with the three motions on one clock: the ends of each
// motion's ways, and one elapsed time and way for all three.
struct OneClockStorm {
    struct Ends {
        float from[2], to[2];  // [0] there, [1] back
        float at(int way, float t) const { return from[way] + (to[way] - from[way]) * t; }
    };
    std::vector<Geometry> geometry;
    std::vector<Ends> moveX, scale, rotate;
    std::vector<double> elapsed;
    std::vector<int> way;
    std::vector<double> timerElapsed;
    std::vector<float> timerDelay;
    std::vector<unsigned> firings;

    explicit OneClockStorm(int n) {
        const Storm storm(n);
        geometry = storm.geometry;
        timerElapsed = storm.timerElapsed;
        timerDelay = storm.timerDelay;
        firings = storm.firings;
        for (size_t i = 0; i < size_t(n); ++i) {
            moveX.push_back(ends(storm.moveX[i]));
            scale.push_back(ends(storm.scale[i]));
            rotate.push_back(ends(storm.rotate[i]));
        }
        elapsed.assign(size_t(n), 0);
        way.assign(size_t(n), 0);
    }
    static Ends ends(const Motion& m) { return {{m.from[0], m.from[1]}, {m.to[0], m.to[1]}}; }

    void frame(float dt) {
        const size_t n = geometry.size();
        for (size_t i = 0; i < n; ++i) {
            Geometry& g = geometry[i];
            double& e = elapsed[i];
            const int w = way[i];
            e += dt;
            if (e + kTimeEpsilon >= kWay) {
                g.x = moveX[i].to[w];
                g.scaleX = g.scaleY = scale[i].to[w];
                g.rotation = rotate[i].to[w];
                e = e - kWay;  // the leftover goes on to the way back
                if (e < 0) e = 0;
                way[i] = w ^ 1;
            } else {
                const float t = float(e / kWay);
                g.x = moveX[i].at(w, t);
                g.scaleX = g.scaleY = scale[i].at(w, t);
                g.rotation = rotate[i].at(w, t);
            }
            g.dirty = true;
        }
        Storm::timers(timerElapsed, timerDelay, firings, dt);
    }
};

template <class S>
void runStorm(benchmark::State& state) {
    S storm(int(state.range(0)));
    for (int i = 0; i < 150; ++i) storm.frame(kFrame);
    for (auto _ : state) {
        storm.frame(kFrame);
        benchmark::DoNotOptimize(storm.geometry.data());
    }
    state.counters["per_sprite"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(runStorm<OneClockStorm>)
    ->Name("loop_storm")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(runStorm<Storm>)
    ->Name("loop_storm_clock_each")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
