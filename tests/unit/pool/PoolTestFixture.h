#pragma once
// A pool visit on the simulated clock: the screen built as the first scene,
// time counted from the build, and the places a child touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "Pool_View.h"
#include "SharedState.h"
#include "engine/Random.h"

namespace pool_places {

using engine::Vec2;

constexpr Vec2 kDrink{807, 540};
constexpr Vec2 kBall{700, 300};        // inside the ball's hit area only
constexpr Vec2 kTube{900, 215};        // on the tube only
constexpr Vec2 kBallAndTube{785, 250}; // where the ball's hit area and the tube overlap
constexpr Vec2 kNothing{300, 380};     // grass: nothing to tap there
// With the finger here the drink hangs over her mouth.
constexpr Vec2 kMouth{700, 580};
// Near the table, the drink still clear of her mouth.
constexpr Vec2 kBesideTable{820, 560};

}  // namespace pool_places

class PoolTest : public EngineTest {
protected:
    PoolTest() { resetSharedState(); }

    Pool_View* build(unsigned seed = 1) {
        engine::seedRandom(seed);
        builtAt_ = director().frameCount();
        engine::Scene* scene = runScene(Pool_View::scene());
        events().clear();  // from here on: what the pool does once it runs
        Pool_View* pool = screenOf<Pool_View>(scene);
        EXPECT_NE(pool, nullptr);
        return pool;
    }

    // Frames since the build.
    int frames() { return int(director().frameCount() - builtAt_); }
    double now() { return frames() / 60.0; }
    // Until `seconds` have passed since the build (never backwards).
    void stepTo(double seconds) { step(std::max(0, int(std::lround(seconds * 60)) - frames())); }

    size_t count(const std::string& effect) const {
        const auto played = effectsPlayed();
        return size_t(std::count(played.begin(), played.end(), effect));
    }
    // Effects played since `mark` (an index into effectsPlayed()).
    std::vector<std::string> effectsSince(size_t mark) const {
        const auto played = effectsPlayed();
        return {played.begin() + long(std::min(mark, played.size())), played.end()};
    }

    // A child's swim to a toy, left until she floats with it.
    void swimAndArrive(engine::Vec2 toy) {
        tap(toy);
        step(int(std::lround(Pool_View::kSwimSeconds * 60)));
    }

    // Finger down on the drink and along to her mouth, without lifting.
    void dragDrinkToMouth() {
        touchDown(pool_places::kDrink);
        touchMove(pool_places::kBesideTable);
        touchMove(pool_places::kMouth);
    }
    // The same, lifting the finger while she drinks (touches are off: the
    // release goes unheard) and waiting until she has finished.
    void drinkOnce() {
        dragDrinkToMouth();
        touchUp(pool_places::kMouth);
        step(int(std::lround(Pool_View::kDrinkSeconds * 60)));
    }

    static bool near(engine::Vec2 a, engine::Vec2 b, float within = 0.01f) {
        return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
    }

    unsigned long long builtAt_ = 0;
};

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine
