// On a phone the GL context is lost while the app is away and made anew when
// it comes back. Through the host's renderer-init path, every picture, atlas
// page, progress bar and particle texture goes back onto the GPU, and the
// next frame looks exactly as the last one before the loss.

#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "storage/Files.h"
#include "host/HostGlue.h"
#include "nodes/ParticleSystem.h"
#include "nodes/ProgressBar.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"
#include "platform/egl/CurrentContext.h"
#include "platform/egl/HeadlessContext.h"
#include "platform/gles/GlesRenderer.h"

using namespace engine;

namespace {

// A 2 x 2 picture embedded in the particle list, as particle tools export it.
constexpr const char* kSparkle = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>emitterType</key><real>0</real>
  <key>maxParticles</key><real>4</real>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>100</real>
  <key>speed</key><real>0</real>
  <key>startParticleSize</key><real>6</real>
  <key>finishParticleSize</key><real>6</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
  <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
  <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
  <key>blendFuncSource</key><integer>1</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>sparkle.png</string>
</dict></plist>
)";

// A screen with a sprite, a half-full progress bar and a sparkle.
class SmallScreen : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        Sprite* sprite = scene->addChild(Sprite::create("quadrants.png"));
        sprite->setPosition(20, 30);
        sprite->setScale(3);
        sprite->setRotation(10);
        ProgressBar* bar = scene->addChild(ProgressBar::create("stripes.png"));
        bar->setPosition(44, 12);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(50);
        ParticleSystem* sparkle = scene->addChild(ParticleSystem::create("sparkle.plist"));
        sparkle->setPosition(50, 36);
        director().runWithScene(std::move(scene));
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class ContextLoss : public EngineTest {
protected:
    void SetUp() override {
        std::vector<uint8_t> quadrants, stripes;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint8_t r = (x < 4) == (y < 4) ? 255 : 0, g = x < 4 ? 0 : 255, b = y < 4 ? 0 : 255;
                quadrants.insert(quadrants.end(), {r, g, b, 255});
            }
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 16; ++x) stripes.insert(stripes.end(), {uint8_t(x * 16), 90, 200, 255});
        ASSERT_TRUE(engine::writePng(pictureDir() + "quadrants.png", 8, 8, quadrants));
        ASSERT_TRUE(engine::writePng(pictureDir() + "stripes.png", 16, 6, stripes));
        std::vector<uint8_t> dot(2 * 2 * 4, 255);
        std::string png;
        ASSERT_TRUE(encodePng(2, 2, dot, png));
        ASSERT_TRUE(FileSystem::writeFileAtomically(pictureDir() + "sparkle.plist", kSparkle));
        ASSERT_TRUE(FileSystem::writeFileAtomically(pictureDir() + "sparkle.png", png));
    }

    // The small screen launched through the host glue, drawn in a first context.
    std::unique_ptr<HeadlessContext> launchInAFirstContext(HostGlue& glue) {
        std::unique_ptr<HeadlessContext> first = HeadlessContext::create(64, 48);
        if (!first) return nullptr;
        EXPECT_TRUE(first->makeCurrent());
        engine().setRenderer(makeGlesRenderer(engine().textures(), engine().atlas()));
        director().setDesignResolution(Size(64, 48), ResolutionPolicy::ExactFit);
        glue.rendererInit(64, 48);
        glue.step();
        return first;
    }

    std::vector<uint8_t> drawn() {
        RenderQueue queue;
        director().buildRenderQueue(queue);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(engine().renderer().drawOffscreen(queue, Size(64, 48), 64, 48, rgba));
        return rgba;
    }
};

TEST_F(ContextLoss, TheFrameAfterTheContextIsMadeAgainLooksAsBefore) {
    HostGlue glue([] { return std::make_unique<SmallScreen>(); });
    std::unique_ptr<HeadlessContext> first = launchInAFirstContext(glue);
    if (!first) GTEST_SKIP() << "no headless GL here (EGL surfaceless)";
    const std::vector<uint8_t> before = drawn();
    ASSERT_NE(before, std::vector<uint8_t>(before.size(), 0)) << "the screen shows something";
    EXPECT_EQ(engine().textures().decodedBytes(), 0u) << "no decoded pixels are kept once on the GPU";

    // The context goes, with every GL object in it; a new one comes.
    first.reset();
    std::unique_ptr<HeadlessContext> second = HeadlessContext::create(64, 48);
    ASSERT_TRUE(second && second->makeCurrent());
    glue.rendererInit(64, 48);
    EXPECT_EQ(engine().textures().decodedBytes(), 0u);
    EXPECT_EQ(drawn(), before);

    // The share empties the cache; what is still shown stays, and draws the same.
    engine().textures().removeAll();
    EXPECT_EQ(drawn(), before);
    engine().setRenderer(makeNullRenderer());  // while its context is current
}

// A host that makes a new context and goes on drawing without the renderer
// init: the next frame notices, uploads everything into the new context and
// shows the same picture instead of drawing with the old context's objects.
TEST_F(ContextLoss, AFrameInANewContextWithoutRendererInitLooksAsBefore) {
    HostGlue glue([] { return std::make_unique<SmallScreen>(); });
    glue.setContextProbe(currentEglContext);
    std::unique_ptr<HeadlessContext> first = launchInAFirstContext(glue);
    if (!first) GTEST_SKIP() << "no headless GL here (EGL surfaceless)";
    glue.drawFrame();
    std::vector<uint8_t> before;
    ASSERT_TRUE(first->readPixels(before));
    ASSERT_NE(before, std::vector<uint8_t>(before.size(), 0)) << "the screen shows something";

    first.reset();
    std::unique_ptr<HeadlessContext> second = HeadlessContext::create(64, 48);
    ASSERT_TRUE(second && second->makeCurrent());
    events().clear();
    glue.drawFrame();
    std::vector<uint8_t> after;
    ASSERT_TRUE(second->readPixels(after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(
        events().logLines(),
        std::vector<std::string>{"The GL context changed without a renderer init; every picture is uploaded again"});
    glue.drawFrame();
    EXPECT_EQ(events().logLines().size(), 1u) << "noticed once";
    engine().setRenderer(makeNullRenderer());  // while its context is current
}

}  // namespace
