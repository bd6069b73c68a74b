// The host's view-scale request: the running scene squeezes its height
// towards the top over 0.5 s to make room for a banner, and the new ratio is
// stored for the host. Frames are exactly 1/60 s.

#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "SharedState.h"
#include "demoClass.h"

using namespace engine;

namespace {

// Drives the view-scale request with text and checks the running scene, the stored ratio and the
// log, frame by frame. The number in the text is one less than the percentage wanted: "89" gives
// ScalePixels 90 and a ratio of 0.9. An accepted new ratio sets the scene back to full height and
// starts a 30-frame squeeze, while an unchanged or unusable one stores nothing. ScalePixels
// outlives a single test, so the fixture resets the shared state both before and after.
class ViewScaleTest : public EngineTest {
protected:
    ViewScaleTest() {
        resetSharedState();
        settings().setBool("Ad_Gravity_Bottom", true);  // as the launch leaves it
        scene = runScene(Scene::create());
        // Comes last so that the setting written just above is not counted among a test's own
        // writes.
        events().clear();
    }
    ~ViewScaleTest() override { resetSharedState(); }

    std::vector<std::string> settingWrites() {
        std::vector<std::string> out;
        // A flush has no name, so it is listed as the bare operation; a write reads like "setFloat
        // Scale_Ratio 0.9".
        for (const RecordedEvent& e : events().ofKind("setting"))
            out.push_back(e.op + (e.name.empty() ? "" : " " + e.name + " " + e.text));
        return out;
    }

    // Squeezes to `text` and lets the squeeze finish.
    void squeezeTo(const char* text) {
        demoClass::ScaleMyView_Global(text);
        // 30 frames of 1/60 s are exactly the 0.5 s the squeeze lasts.
        step(30);
        events().clear();
    }

    Scene* scene = nullptr;
};

// "99" means 100 percent, which the scene already has. ScalePixels and the anchor are still set,
// but there is no write and no second log line.
TEST_F(ViewScaleTest, NinetyNineOnAnUnscaledSceneStoresNothing) {
    demoClass::ScaleMyView_Global("99");
    step(30);
    EXPECT_TRUE(settingWrites().empty());
    EXPECT_EQ(ScalePixels, 100);
    EXPECT_EQ(events().logLines(), std::vector<std::string>{"Scale : 1.000000"});
    EXPECT_EQ(scene->scaleY(), 1.0f);
    EXPECT_EQ(scene->anchorPoint(), Vec2(0.5f, 1.0f));
}

TEST_F(ViewScaleTest, EightyNineSqueezesTheHeightToNineTenthsInHalfASecondFromTheTop) {
    demoClass::ScaleMyView_Global("89");
    EXPECT_EQ(ScalePixels, 90);
    EXPECT_EQ(scene->anchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_EQ(settingWrites(), (std::vector<std::string>{"setFloat Scale_Ratio 0.9", "flush"}));
    EXPECT_FLOAT_EQ(settings().getFloat("Scale_Ratio"), 0.9f);
    EXPECT_EQ(events().logLines(), (std::vector<std::string>{"Scale : 0.900000", "89 View Scale"}));

    float previous = scene->scaleY();
    // Frames 1 to 29 must lie strictly between the two heights, each lower than the last. The
    // change is linear: at frame 15 it is half done, 1.0 - 0.1 * 15/30 = 0.95. Frame 30 must land
    // on 0.9 exactly.
    for (int frame = 1; frame <= 29; ++frame) {
        step();
        SCOPED_TRACE(frame);
        EXPECT_LT(scene->scaleY(), previous);
        EXPECT_GT(scene->scaleY(), 0.9f);
        EXPECT_EQ(scene->scaleX(), 1.0f) << "the width never changes";
        if (frame == 15) {
            EXPECT_NEAR(scene->scaleY(), 0.95f, 1e-4);
        }
        previous = scene->scaleY();
    }
    step();
    EXPECT_EQ(scene->scaleY(), 0.9f);
    step(30);
    EXPECT_EQ(scene->scaleY(), 0.9f);
}

TEST_F(ViewScaleTest, ASecondValueSnapsBackToFullHeightThenSqueezes) {
    squeezeTo("89");
    demoClass::ScaleMyView_Global("79");
    EXPECT_EQ(scene->scaleY(), 1.0f);
    step(15);
    // Halfway from 1.0 to 0.8. Had the squeeze started from the old 0.9, this would be 0.85.
    EXPECT_NEAR(scene->scaleY(), 0.9f, 1e-4);
    step(15);
    EXPECT_EQ(scene->scaleY(), 0.8f);
    EXPECT_FLOAT_EQ(settings().getFloat("Scale_Ratio"), 0.8f);
}

TEST_F(ViewScaleTest, ANewValueDuringASqueezeTakesOverFromIt) {
    demoClass::ScaleMyView_Global("89");
    step(10);
    // Arrives 10 frames into a 30-frame squeeze, so the first action is still running and has to
    // be stopped, or both would set the height.
    demoClass::ScaleMyView_Global("49");
    EXPECT_EQ(scene->scaleY(), 1.0f);
    EXPECT_EQ(scene->numberOfRunningActions(), 1u) << "the first squeeze is stopped";
    step(15);
    EXPECT_NEAR(scene->scaleY(), 0.75f, 1e-4) << "the first squeeze no longer pulls";
    step(15);
    EXPECT_EQ(scene->scaleY(), 0.5f);
    // Runs well past the time the first squeeze would have ended, to show that it does not pull
    // the height back to 0.9.
    step(30);
    EXPECT_EQ(scene->scaleY(), 0.5f);
}

TEST_F(ViewScaleTest, TheSameValueAgainOnceSqueezedStoresNothing) {
    squeezeTo("89");
    demoClass::ScaleMyView_Global("89");
    step(30);
    EXPECT_TRUE(settingWrites().empty());
    EXPECT_EQ(scene->scaleY(), 0.9f);
}

TEST_F(ViewScaleTest, WithTheBannerOnTopTheViewIsAnchoredAtItsBottom) {
    // The anchor is the edge that stays put: y is 1 with the banner at the bottom and 0 with it on
    // top.
    settings().setBool("Ad_Gravity_Bottom", false);
    demoClass::ScaleMyView_Global("89");
    step(30);
    EXPECT_EQ(scene->anchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(scene->scaleY(), 0.9f);
}

// The host's text is read as C's atoi reads it: leading blanks, a sign, then digits.
TEST_F(ViewScaleTest, NumbersAreReadAsAtoiReadsThem) {
    // Reading stops at the first character that is not a digit, so "74.9" is 74 and gives 75. A
    // leading zero does not mean octal: "099" is 99 and gives 100.
    struct Case {
        const char* text;
        int scalePixels;
        float ratio;
    } cases[] = {
        {"0", 1, 0.01f},    {"  +49 pixels", 50, 0.5f}, {"\t\n 7", 8, 0.08f},
        {"099", 100, 1.0f}, {"-0", 1, 0.01f},           {"74.9", 75, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Leaves the scene at 0.99. A case whose ratio matched the current scale would store
        // nothing, and the check of the setting would then see an older value.
        squeezeTo("98");  // somewhere other than every case's ratio
        demoClass::ScaleMyView_Global(c.text);
        step(30);
        EXPECT_EQ(ScalePixels, c.scalePixels);
        EXPECT_EQ(scene->scaleY(), c.ratio);
        EXPECT_FLOAT_EQ(settings().getFloat("Scale_Ratio"), c.ratio);
    }
}

// No text, no number, or a ratio outside (0, 1] would make the game vanish,
// flip or grow past the screen: logged, and the view keeps its scale.
TEST_F(ViewScaleTest, AnythingButAUsableNumberIsLoggedAndIgnored) {
    // The bounds apply after one is added: "-1" gives 0 and "100" gives 101, both just outside the
    // range. The last two numbers do not fit a 32-bit int.
    const char* texts[] = {nullptr, "",   "   ", "abc", "x5",         "-",
                           "+",     "-1", "-5",  "100", "4294967396", "99999999999999999999999999"};
    squeezeTo("79");
    for (const char* text : texts) {
        SCOPED_TRACE(text ? text : "(null)");
        demoClass::ScaleMyView_Global(text);
        step(30);
        EXPECT_TRUE(settingWrites().empty());
        EXPECT_EQ(events().logLines().size(), 1u);
        EXPECT_EQ(scene->scaleY(), 0.8f);
        // Still the 80 from "79": a refused text must not touch the shared value either.
        EXPECT_EQ(ScalePixels, 80);
        events().clear();
    }
    EXPECT_FLOAT_EQ(settings().getFloat("Scale_Ratio"), 0.8f);
}

TEST_F(ViewScaleTest, ASceneBuiltLaterStartsUnscaled) {
    squeezeTo("89");
    auto made = Scene::create();
    // Taken before the move, to recognise the new scene once the director owns it.
    Scene* next = made.get();
    director().replaceScene(std::move(made));
    step(2);
    ASSERT_EQ(director().runningScene(), next);
    EXPECT_EQ(next->scaleY(), 1.0f);
}

// Uses a bare engine in place of the fixture, whose constructor would start a scene.
TEST(ViewScaleWithoutScene, IsLoggedAndStoresNothing) {
    Engine engine;
    engine.setLogToStderr(false);
    RecordingListener events;
    engine.addListener(&events);
    resetSharedState();
    demoClass::ScaleMyView_Global("89");
    EXPECT_TRUE(events.ofKind("setting").empty());
    EXPECT_EQ(events.logLines().size(), 1u);
    EXPECT_EQ(ScalePixels, 0);
    // `events` is destroyed before `engine`, being declared later, so it is unregistered first to
    // leave no dangling pointer.
    engine.removeListener(&events);
}

}  // namespace
