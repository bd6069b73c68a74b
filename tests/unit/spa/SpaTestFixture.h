#pragma once
// A spa on the simulated clock: the screen built as the first scene, time
// counted from the build, and the places a child touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "Princess_Phase3.h"
#include "SharedState.h"
#include "engine/Random.h"

namespace spa_places {

using engine::Vec2;

constexpr Vec2 kTap{804, 196};
constexpr Vec2 kSun{601, 730};
constexpr Vec2 kShower{212, 418};
constexpr Vec2 kTowel{208, 417};
constexpr Vec2 kNothing{450, 600};  // the sky above the chairs: nothing to touch there

}  // namespace spa_places

class SpaTest : public EngineTest {
protected:
    SpaTest() { resetSharedState(); }

    Princess_Phase3* build(unsigned seed = 1) {
        engine::seedRandom(seed);
        builtAt_ = director().frameCount();
        engine::Scene* scene = runScene(Princess_Phase3::scene());
        events().clear();  // the audio calls of the build stay: the greeting is one of them
        spa_ = screenOf<Princess_Phase3>(scene);
        EXPECT_NE(spa_, nullptr);
        return spa_;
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

    static bool near(engine::Vec2 a, engine::Vec2 b, float within = 0.01f) {
        return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
    }

    Princess_Phase3* spa_ = nullptr;
    unsigned long long builtAt_ = 0;
};

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine
