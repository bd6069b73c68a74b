#pragma once
// A bath on the simulated clock: the screen built as the first scene, time
// counted from the build, and the places a child touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BathView.h"
#include "EngineTestFixture.h"
#include "SharedState.h"
#include "engine/Random.h"

namespace bath_places {

using engine::Vec2;

constexpr Vec2 kTap{597, 279};
constexpr Vec2 kNothing{700, 450};  // the wall beside her: nothing to touch there
// The panel items where they rest once the tub is full.
constexpr Vec2 kFlowers[] = {{51, 564}, {125, 564}, {198, 564}};
constexpr Vec2 kPinkBubbles{206, 401};
constexpr Vec2 kYellowBubbles{48, 401};
constexpr Vec2 kBlueBubbles{129, 401};

}  // namespace bath_places

class BathTest : public EngineTest {
protected:
    static constexpr double kGate = 0.25;  // after a touch ends

    BathTest() { resetSharedState(); }

    BathView* build(unsigned seed = 1) {
        engine::seedRandom(seed);
        builtAt_ = director().frameCount();
        engine::Scene* scene = runScene(BathView::scene());
        events().clear();
        audio().calls.clear();
        BathView* bath = screenOf<BathView>(scene);
        EXPECT_NE(bath, nullptr);
        return bath;
    }

    // Frames since the build.
    int frames() { return int(director().frameCount() - builtAt_); }
    double now() { return frames() / 60.0; }
    // Until `seconds` have passed since the build (never backwards).
    void stepTo(double seconds) { step(std::max(0, int(std::lround(seconds * 60)) - frames())); }
    void wait(double seconds) { stepTo(now() + seconds); }

    size_t count(const std::string& effect) const {
        const auto played = effectsPlayed();
        return size_t(std::count(played.begin(), played.end(), effect));
    }
    bool called(const std::string& op) {
        for (const auto& c : audio().calls)
            if (c.op == op) return true;
        return false;
    }

    // The tap opened for the first time, the tub full, the tool panel in
    // place and touches open again; the tap still runs.
    BathView* buildWithFullTub() {
        BathView* bath = build();
        stepTo(0.5);
        tap(bath_places::kTap);
        wait(4.8);
        return bath;
    }

    static bool near(engine::Vec2 a, engine::Vec2 b, float within = 0.01f) {
        return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
    }

    unsigned long long builtAt_ = 0;
};

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine
