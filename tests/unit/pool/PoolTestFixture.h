#pragma once
// A pool visit on the simulated clock: the screen built as the first scene,
// time counted from the build, and the places a child touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ActivityTestFixture.h"
#include "Pool_View.h"
#include "SharedState.h"
#include "core/Random.h"

namespace pool_places {

using engine::Vec2;

constexpr Vec2 kDrink{807, 540};
constexpr Vec2 kBall{700, 300};         // inside the ball's hit area only
constexpr Vec2 kTube{900, 215};         // on the tube only
constexpr Vec2 kBallAndTube{785, 250};  // where the ball's hit area and the tube overlap
constexpr Vec2 kNothing{300, 380};      // grass: nothing to tap there
// With the finger here the drink hangs over her mouth.
constexpr Vec2 kMouth{700, 580};
// Near the table, the drink still clear of her mouth.
constexpr Vec2 kBesideTable{820, 560};

}  // namespace pool_places

class PoolTest : public ActivityTest<Pool_View> {
protected:
    Pool_View* build(unsigned seed = 1) {
        engine::seedRandom(seed);
        return buildScreen();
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
};
