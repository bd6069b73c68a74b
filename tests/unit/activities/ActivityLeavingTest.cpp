// What every activity shares on the way out: the back key sleeps for the
// first second, then fades to the chooser in one second with touches off and
// the effects stopped, and nothing the activity still had due is heard during
// the fade; the settings panel's menu button goes to the chooser at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivityTestFixture.h"
#include "BathView.h"
#include "DancePartyView.h"
#include "LevelSelection.h"
#include "Pool_View.h"
#include "Princess_Phase3.h"
#include "core/Random.h"

namespace {

using engine::Vec2;

// One touch of a way to leave, `at` seconds after the build.
struct Touch {
    // These match the fixture's calls tap, touchDown and touchMove. There is no kind for lifting
    // the finger, so a Down is still held when the activity is left.
    enum Kind { Tap, Down, Move } kind;
    // Counted from the build, not from the previous touch. The test steps to each time in turn, so
    // times in one list must not go down; several touches may share one time.
    double at;
    Vec2 point;
};
// Something the activity still has due when the child leaves at `leaveAt`.
struct Busy {
    const char* name;
    std::vector<Touch> touches;
    // No earlier than the last touch, and past the first second, since the back key does nothing
    // before that.
    double leaveAt;
};

// Declared but not defined, so a screen added to the list of types without its own busy() fails to
// compile instead of being skipped.
template <class Screen>
struct Activity;

template <>
struct Activity<Pool_View> {
    static std::vector<Busy> busy() {
        // The drink is dragged from kDrink by way of kBesideTable to kMouth, all at 1.1 s, and the
        // key is pressed at 2.6 s with the finger still down.
        constexpr Vec2 kBall{700, 300}, kTube{900, 215}, kDrink{807, 540}, kBesideTable{820, 560}, kMouth{700, 580};
        return {
            {"her arrival in the water", {{Touch::Tap, 1.1, kBall}}, 3.0},
            {"her way back to the chair", {{Touch::Tap, 1.1, kTube}, {Touch::Tap, 3.6, kDrink}}, 3.6},
            {"the end of her drink",
             {{Touch::Down, 1.1, kDrink}, {Touch::Move, 1.1, kBesideTable}, {Touch::Move, 1.1, kMouth}},
             2.6},
        };
    }
};

template <>
struct Activity<BathView> {
    static std::vector<Busy> busy() {
        // Both cases make the same tap and differ only in when they leave: at the very moment of
        // the tap, or 3.1 s after it (4.6 - 1.5).
        constexpr Vec2 kTap{597, 279};
        return {
            {"the tub filling", {{Touch::Tap, 1.5, kTap}}, 1.5},
            {"the tub-full line", {{Touch::Tap, 1.5, kTap}}, 4.6},
        };
    }
};

template <>
struct Activity<Princess_Phase3> {
    // The first case has no touches, because that prompt comes due by itself; the second leaves
    // right after the tap, with no frame in between.
    static std::vector<Busy> busy() {
        constexpr Vec2 kTap{804, 196};
        return {
            {"the tap's prompt", {}, 2.2},
            {"the prompt while the tub fills", {{Touch::Tap, 2.2, kTap}}, 2.2},
        };
    }
};

template <>
struct Activity<DancePartyView> {
    static std::vector<Busy> busy() {
        constexpr Vec2 kDrink{545, 165}, kBugle{695, 131}, kBalloons{350, 150};
        return {
            {"the drink's clinks", {{Touch::Tap, 1.1, kDrink}}, 1.6},
            {"the bugle's cheers", {{Touch::Tap, 1.1, kBugle}}, 3.6},
            {"the balloons' pops", {{Touch::Tap, 1.1, kBalloons}}, 2.6},
        };
    }
};

constexpr Vec2 kSettingsButton{975, 700};
constexpr Vec2 kMenuButton{875, 700};

template <class Screen>
class ActivityLeaving : public ActivityTest<Screen> {
protected:
    // Shared state and the random seed are set anew on each build, so the passes of a loop that
    // builds several times don't depend on each other.
    Screen* build() {
        resetSharedState();
        engine::seedRandom(1);
        return this->buildScreen();
    }
    // No frame is stepped after the key, so a check that follows sees what the key press did by
    // itself.
    void leaveFadingAt(double seconds) {
        this->stepTo(seconds);
        this->backKey();
    }
};

struct ActivityNames {
    // GoogleTest puts this name in the test's name in place of the type's index. Whatever isn't
    // matched above comes out as Party, so a fifth screen needs a line of its own.
    template <class Screen>
    static std::string GetName(int) {
        if (std::is_same_v<Screen, Pool_View>) return "Pool";
        if (std::is_same_v<Screen, BathView>) return "Bath";
        if (std::is_same_v<Screen, Princess_Phase3>) return "Spa";
        return "Party";
    }
};

using Activities = ::testing::Types<Pool_View, BathView, Princess_Phase3, DancePartyView>;
TYPED_TEST_SUITE(ActivityLeaving, Activities, ActivityNames);

TYPED_TEST(ActivityLeaving, TheBackKeySleepsForTheFirstSecond) {
    this->build();
    this->leaveFadingAt(0.9);
    this->step();
    EXPECT_TRUE(this->events().ofKind("sceneRequested").empty());
}

TYPED_TEST(ActivityLeaving, TheBackKeyStopsTheEffectsAndFadesToTheChooserInOneSecond) {
    TypeParam* screen = this->build();
    this->leaveFadingAt(1.1);
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_FALSE(screen->isKeypadEnabled());
    EXPECT_TRUE(this->called("stopAllEffects"));
    const auto requests = this->events().ofKind("sceneRequested");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].op, "fade");
    EXPECT_FLOAT_EQ(requests[0].value, 1.0f);
    EXPECT_EQ(requests[0].name, "LevelSelection");
    // A little more than the one-second fade, so the last scene reported as running is the
    // destination.
    this->stepSeconds(1.1);
    EXPECT_EQ(this->events().ofKind("sceneRunning").back().name, "LevelSelection");
}

TYPED_TEST(ActivityLeaving, NothingStillDueIsHeardDuringTheFade) {
    for (const Busy& busy : Activity<TypeParam>::busy()) {
        SCOPED_TRACE(std::string("leaving before ") + busy.name);
        TypeParam* screen = this->build();
        for (const Touch& touch : busy.touches) {
            this->stepTo(touch.at);
            if (touch.kind == Touch::Tap) this->tap(touch.point);
            if (touch.kind == Touch::Down) this->touchDown(touch.point);
            if (touch.kind == Touch::Move) this->touchMove(touch.point);
        }
        this->leaveFadingAt(busy.leaveAt);
        ASSERT_EQ(this->events().ofKind("sceneRequested").size(), 1u);
        // Taken after the key press, so effects played up to then, or by the press itself, don't
        // count; only later ones do.
        const size_t mark = this->effectsPlayed().size();
        // Stops short of the fade's end at 1 s, so sounds the chooser may make once it is alone
        // aren't blamed on the activity. The 0.25 s below brings the total to 1.2 s, past the end.
        this->stepSeconds(0.95);
        EXPECT_EQ(this->effectsSince(mark), std::vector<std::string>{}) << "heard after the effects were stopped";
        EXPECT_FALSE(screen->isTouchEnabled()) << "touches came back during the fade";
        this->stepSeconds(0.25);
        EXPECT_EQ(this->events().ofKind("sceneRunning").back().name, "LevelSelection");
    }
}

TYPED_TEST(ActivityLeaving, TheSettingsPanelsMenuButtonGoesToTheChooserAtOnce) {
    this->build();
    this->stepTo(1.1);
    this->tap(kSettingsButton);
    this->stepSeconds(1.05);  // the unfolded buttons take touches a second later
    // Forgets what the build and the settings tap recorded, so that front() below is the first
    // call made by the menu button.
    this->audio().calls.clear();
    this->events().clear();
    this->tap(kMenuButton);
    this->step();
    ASSERT_FALSE(this->audio().calls.empty());
    EXPECT_EQ(this->audio().calls.front().op, "stopAllEffects");
    const auto requests = this->events().ofKind("sceneRequested");
    ASSERT_EQ(requests.size(), 1u);
    // "none" is a cut: with no fade to wait for, the single step above is enough for the chooser
    // to be the running scene.
    EXPECT_EQ(requests[0].op, "none");
    EXPECT_NE(screenOf<LevelSelection>(this->director().runningScene()), nullptr);
}

}  // namespace
