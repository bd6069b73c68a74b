// A finger that is down when the app goes to the background must not leave
// a button dead once the app is back: the background cancels every live
// touch, and every delegate that claimed one hears of it.

#include <gtest/gtest.h>

#include <memory>

#include "BathView.h"
#include "DancePartyView.h"
#include "EngineTestFixture.h"
#include "GameApplication.h"
#include "LevelSelection.h"
#include "Pool_View.h"
#include "Princess_Phase3.h"
#include "SettingPanal.h"
#include "SharedState.h"
#include "host/HostGlue.h"
#include "nodes/Menu.h"

using namespace engine;

namespace {

constexpr Vec2 kSettingsButton{975, 700};
constexpr Vec2 kChooserCentre{512, 384};

// The game launched through the host's path, so pause and resume run the
// application's own background and foreground steps.
class TouchAcrossBackgroundTest : public EngineTest {
protected:
    TouchAcrossBackgroundTest() {
        resetSharedState();
        glue.rendererInit(1024, 768);
        step();
    }
    ~TouchAcrossBackgroundTest() override { resetSharedState(); }

    template <class Screen>
    Screen* show() {
        director().replaceScene(Screen::scene());
        step(2);
        return screenOf<Screen>(director().runningScene());
    }

    // The finger goes down, the app goes away, the finger lifts (or the host
    // cancels it) while it is away, and the app comes back.
    void holdAcrossBackground(Vec2 where, TouchPhase lifted) {
        touchDown(where);
        step();
        glue.pause();
        glue.touches(lifted, {{0, director().convertToView(where)}});
        step(30);
        glue.resume();
        step();
    }

    HostGlue glue{[] { return std::make_unique<GameApplication>(); }};
};

struct ActivityCase {
    const char* name;
    SettingPanal* (*build)(TouchAcrossBackgroundTest&);
};

class SettingsButtonAcrossBackground : public TouchAcrossBackgroundTest,
                                       public ::testing::WithParamInterface<std::tuple<ActivityCase, TouchPhase>> {
public:
    template <class Screen>
    SettingPanal* buildActivity() {
        Screen* screen = show<Screen>();
        EXPECT_NE(screen, nullptr);
        for (Node* child : screen->children())
            if (auto* panel = dynamic_cast<SettingPanal*>(child)) return panel;
        return nullptr;
    }
};

template <class Screen>
SettingPanal* buildWith(TouchAcrossBackgroundTest& t) {
    return static_cast<SettingsButtonAcrossBackground&>(t).buildActivity<Screen>();
}

TEST_P(SettingsButtonAcrossBackground, StillUnfoldsTheRowAfterwards) {
    const auto& [activity, lifted] = GetParam();
    SettingPanal* panel = activity.build(*this);
    ASSERT_NE(panel, nullptr);

    holdAcrossBackground(kSettingsButton, lifted);
    EXPECT_EQ(panel->settingMenu()->state(), engine::Menu::State::Waiting) << "the claim was cancelled";
    EXPECT_EQ(Menu_Open_Close, 1) << "a cancelled press does not unfold";

    tap(kSettingsButton);
    step();
    EXPECT_EQ(Menu_Open_Close, 2) << "the settings button answers again";
}

INSTANTIATE_TEST_SUITE_P(EveryActivityEitherLift, SettingsButtonAcrossBackground,
                         ::testing::Combine(::testing::Values(ActivityCase{"Pool", buildWith<Pool_View>},
                                                              ActivityCase{"Bath", buildWith<BathView>},
                                                              ActivityCase{"Spa", buildWith<Princess_Phase3>},
                                                              ActivityCase{"Party", buildWith<DancePartyView>}),
                                            ::testing::Values(TouchPhase::Ended, TouchPhase::Cancelled)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == TouchPhase::Ended ? "Lifted" : "Cancelled");
                         });

TEST_F(TouchAcrossBackgroundTest, TheChoosersCentredEntryCanStillBeChosen) {
    LevelSelection* chooser = show<LevelSelection>();
    ASSERT_NE(chooser, nullptr);
    step(5 * 60);  // the strip has flown in

    holdAcrossBackground(kChooserCentre, TouchPhase::Ended);
    EXPECT_EQ(chooser->chosenActivity(), 0) << "a press cut short by the background chooses nothing";

    tap(kChooserCentre);
    step();
    EXPECT_EQ(chooser->chosenActivity(), 1) << "the centred entry answers again";
}

// The dispatcher on its own: what the background's cancel owes a claimer, and
// what a phase for a finger nobody knows may do.
class Claimer : public TargetedTouchDelegate {
public:
    bool touchBegan(Touch*) override { return ++began, true; }
    void touchEnded(Touch*) override { ++ended; }
    void touchCancelled(Touch*) override { ++cancelled; }
    int began = 0, ended = 0, cancelled = 0;
};

class DispatcherAcrossBackgroundTest : public EngineTest {
protected:
    DispatcherAcrossBackgroundTest() { engine().touches().addTargetedDelegate(&claimer, -10, true); }
    ~DispatcherAcrossBackgroundTest() override { engine().touches().removeDelegate(&claimer); }
    Claimer claimer;
};

TEST_F(DispatcherAcrossBackgroundTest, StoppingTheFramesCancelsEveryLiveTouchOnceForItsClaimer) {
    touchDown({100, 100}, 0);
    touchDown({200, 200}, 3);
    ASSERT_EQ(claimer.began, 2);

    director().stopAnimation();
    EXPECT_EQ(claimer.cancelled, 2);
    EXPECT_EQ(engine().touches().liveTouchCount(), 0u);

    // The host still reports both fingers lifting while frames are stopped,
    // and again once they run: fingers the engine no longer knows are ignored.
    touchUp({100, 100}, 0);
    touchCancel({200, 200}, 3);
    director().startAnimation();
    touchUp({100, 100}, 0);
    touchMove({100, 100}, 3);
    EXPECT_EQ(claimer.ended, 0);
    EXPECT_EQ(claimer.cancelled, 2);
}

TEST_F(DispatcherAcrossBackgroundTest, AFingerLiftedWhileTouchesCannotBeDeliveredStillFreesItsClaimer) {
    touchDown({100, 100});
    engine().touches().setDispatchEvents(false);
    touchUp({100, 100});
    engine().touches().setDispatchEvents(true);
    EXPECT_EQ(claimer.cancelled, 1) << "the claimer is not left waiting for an end that never comes";
    EXPECT_EQ(engine().touches().liveTouchCount(), 0u);
}

}  // namespace
