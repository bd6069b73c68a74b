// The host's callbacks into the game: video-ad availability with its message
// boxes and stored flag, the end of sharing, and callbacks that arrive on a
// thread other than the engine's.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "EngineTestFixture.h"
#include "HostCallbacks.h"
#include "SharedState.h"
#include "demoClass.h"
#include "host/HostGlue.h"

using namespace engine;

namespace {

class HostCallbacksTest : public EngineTest {
protected:
    HostCallbacksTest() {
        resetSharedState();
        settings().setBool("Ad_Gravity_Bottom", true);
        scene = runScene(Scene::create());
        events().clear();
    }
    ~HostCallbacksTest() override { resetSharedState(); }

    std::vector<std::string> observed() {
        std::vector<std::string> out;
        for (const RecordedEvent& e : events().events) out.push_back(e.toString());
        return out;
    }

    Scene* scene = nullptr;
};

TEST_F(HostCallbacksTest, AvailableThenShownLeavesFalseAfterTwoMessageBoxes) {
    HostCallbacks::isAdColonyAdAvailable();
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
    HostCallbacks::AdColonyVideoShown();
    EXPECT_FALSE(demoClass::isAdcolonyAdAvailable());

    const std::vector<RecordedEvent> boxes = events().ofKind("messageBox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].name, "AdColony ad Available");
    EXPECT_EQ(boxes[0].text, "AdColony ad Available");
    EXPECT_EQ(boxes[1].name, "AdColony Video Compelte");
    EXPECT_EQ(boxes[1].text, "AdColony Video Compelte");

    std::vector<std::string> writes;
    for (const RecordedEvent& e : events().ofKind("setting")) writes.push_back(e.op + " " + e.name + " " + e.text);
    EXPECT_EQ(writes, (std::vector<std::string>{"setBool isAdColonyAdAvailable true", "flush  ",
                                                "setBool isAdColonyAdAvailable false", "flush  "}));
}

TEST_F(HostCallbacksTest, SharingDoneIsOneLogLineAndNothingElse) {
    HostCallbacks::saveShareCallback();
    EXPECT_EQ(observed(), std::vector<std::string>{"log Sharing Done"});
}

TEST_F(HostCallbacksTest, TheViewScaleCallbackScalesTheRunningScene) {
    HostCallbacks::ScaleMyView("89");
    step(30);
    EXPECT_EQ(scene->scaleY(), 0.9f);
    HostCallbacks::ScaleMyView(nullptr);
    step(30);
    EXPECT_EQ(scene->scaleY(), 0.9f);
}

// The host's entries hand its callbacks to the host glue: one that comes on
// a thread other than the engine's waits for the start of the next frame
// instead of racing the frame.
TEST_F(HostCallbacksTest, ACallbackFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    HostGlue glue{[] { return std::unique_ptr<Application>(); }};
    std::thread([&glue] {
        glue.runOnEngineThread([text = std::string("89")] { HostCallbacks::ScaleMyView(text.c_str()); });
        glue.runOnEngineThread([] { HostCallbacks::isAdColonyAdAvailable(); });
        glue.runOnEngineThread([] { HostCallbacks::saveShareCallback(); });
    }).join();
    EXPECT_TRUE(events().events.empty());
    EXPECT_EQ(ScalePixels, 0);
    EXPECT_FALSE(demoClass::isAdcolonyAdAvailable());

    step();
    EXPECT_EQ(ScalePixels, 90);
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
    EXPECT_EQ(events().ofKind("messageBox").size(), 1u);
    EXPECT_EQ(events().logLines().back(), "Sharing Done");
    step(30);
    EXPECT_EQ(scene->scaleY(), 0.9f);
}

}  // namespace
