// Whichever thread initialised the renderer last is the one whose frames run:
// a host that makes its renderer thread anew keeps a running game.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "EngineTestFixture.h"
#include "engine/HostGlue.h"

using namespace engine;

namespace {

class CountingApp : public Application {
public:
    explicit CountingApp(int& launches) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        ++launches_;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int& launches_;
};

class HostGlueThreadTest : public EngineTest {
protected:
    int launches = 0;
    HostGlue glue{[this] { return std::make_unique<CountingApp>(launches); }};
};

TEST_F(HostGlueThreadTest, ARendererThreadMadeAnewTakesOverTheFrames) {
    glue.rendererInit(1024, 768);
    ASSERT_TRUE(engine().isEngineThread());

    // The host's GL view was detached and attached again: a new renderer thread.
    bool newThreadRunsFrames = false;
    bool ranOnNewThread = false;
    std::thread renderer([&] {
        glue.rendererInit(1024, 768);
        newThreadRunsFrames = engine().isEngineThread();
        engine().runOnEngineThread([&] { ranOnNewThread = true; });
    });
    renderer.join();
    EXPECT_TRUE(newThreadRunsFrames);
    EXPECT_TRUE(ranOnNewThread) << "work posted on the engine thread runs at once";
    EXPECT_FALSE(engine().isEngineThread()) << "the old thread is no longer the engine's";

    // From the old thread, a callback waits for the next frame.
    bool ran = false;
    engine().runOnEngineThread([&] { ran = true; });
    EXPECT_FALSE(ran);
    std::thread([&] { glue.step(); }).join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(launches, 1) << "and nothing was launched again";
}

}  // namespace
