#pragma once
// A dance-party visit on the simulated clock: the screen built as the first
// scene, time counted from the build, and the places a child touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DancePartyView.h"
#include "ActivityTestFixture.h"
#include "SharedState.h"
#include "core/Random.h"

namespace party_places {

using engine::Vec2;

constexpr Vec2 kDrink{545, 165};
constexpr Vec2 kBugle{695, 131};
constexpr Vec2 kBalloons{350, 150};  // the button hangs to the left of its anchor
constexpr Vec2 kRadio{950, 270};
constexpr Vec2 kSun{290, 685};
constexpr Vec2 kNothing{200, 600};  // sky over the garden

}  // namespace party_places

class PartyTest : public ActivityTest<DancePartyView> {
protected:
    DancePartyView* build(int top = 0, int table = 0) {
        topLightNo = top;
        tableLightNo = table;
        return buildScreen();
    }

    // Steps `frames` frames and returns the frames (1 = the first step) in
    // which `effect` was played, once per play.
    std::vector<int> stepAndHear(const std::string& effect, int frames) {
        std::vector<int> heard;
        size_t before = count(effect);
        for (int f = 1; f <= frames; ++f) {
            step();
            for (size_t now = count(effect); before < now; ++before) heard.push_back(f);
        }
        return heard;
    }
};
