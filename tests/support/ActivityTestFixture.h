#pragma once
// What every activity's tests share: the activity built as the running scene
// on the simulated clock, time counted from the build, and the effects heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "SharedState.h"
#include "ScreenFrame.h"

template <class Screen>
class ActivityTest : public EngineTest {
protected:
    ActivityTest() { resetSharedState(); }

    // Runs the activity's scene; from here on the events are what it does once
    // it runs (the audio calls of the build stay).
    Screen* buildScreen() {
        builtAt_ = director().frameCount();
        engine::Scene* scene = runScene(Screen::scene());
        events().clear();
        Screen* screen = screenOf<Screen>(scene);
        EXPECT_NE(screen, nullptr);
        return screen;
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
    // Effects played since `mark` (an index into effectsPlayed()).
    std::vector<std::string> effectsSince(size_t mark) const {
        const auto played = effectsPlayed();
        return {played.begin() + long(std::min(mark, played.size())), played.end()};
    }
    bool called(const std::string& op) {
        for (const auto& c : audio().calls)
            if (c.op == op) return true;
        return false;
    }

    static bool near(engine::Vec2 a, engine::Vec2 b, float within = 0.01f) {
        return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
    }

private:
    unsigned long long builtAt_ = 0;
};

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine
