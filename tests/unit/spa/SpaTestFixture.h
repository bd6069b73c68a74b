#pragma once
// A spa on the simulated clock: the screen built as the first scene, time
// counted from the build, and the places a child touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ActivityTestFixture.h"
#include "Princess_Phase3.h"
#include "SharedState.h"
#include "core/Random.h"

namespace spa_places {

using engine::Vec2;

constexpr Vec2 kTap{804, 196};
constexpr Vec2 kSun{601, 730};
constexpr Vec2 kShower{212, 418};
constexpr Vec2 kTowel{208, 417};
constexpr Vec2 kNothing{450, 600};  // the sky above the chairs: nothing to touch there

}  // namespace spa_places

class SpaTest : public ActivityTest<Princess_Phase3> {
protected:
    // The audio calls of the build stay: the greeting is one of them.
    Princess_Phase3* build(unsigned seed = 1) {
        engine::seedRandom(seed);
        spa_ = buildScreen();
        return spa_;
    }

    void clearRecords() {
        events().clear();
        audio().calls.clear();
    }

    // The tap opened at `openAt` and closed 2 s later, once the tub is full.
    void fillTub(double openAt = 0.5) {
        stepTo(openAt);
        tap(spa_places::kTap);
        wait(2);
        tap(spa_places::kTap);
        step();
    }

    Princess_Phase3* spa_ = nullptr;
};
