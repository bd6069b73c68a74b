#pragma once
// A dance-party visit on the simulated clock: the screen built as the first
// scene, time counted from the build, and the places a child touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DancePartyView.h"
#include "EngineTestFixture.h"
#include "SharedState.h"
#include "engine/Random.h"

namespace party_places {

using engine::Vec2;

constexpr Vec2 kDrink{545, 165};
constexpr Vec2 kBugle{695, 131};
constexpr Vec2 kBalloons{350, 150};  // the button hangs to the left of its anchor
constexpr Vec2 kRadio{950, 270};
constexpr Vec2 kSun{290, 685};
constexpr Vec2 kNothing{200, 600};  // sky over the garden

}  // namespace party_places

class PartyTest : public EngineTest {
protected:
    PartyTest() { resetSharedState(); }

    DancePartyView* build(int top = 0, int table = 0) {
        topLightNo = top;
        tableLightNo = table;
        builtAt_ = director().frameCount();
        engine::Scene* scene = runScene(DancePartyView::scene());
        events().clear();  // from here on: what the party does once it runs
        DancePartyView* party = screenOf<DancePartyView>(scene);
        EXPECT_NE(party, nullptr);
        return party;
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

    static bool near(engine::Vec2 a, engine::Vec2 b, float within = 0.01f) {
        return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
    }

    unsigned long long builtAt_ = 0;
};

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine
