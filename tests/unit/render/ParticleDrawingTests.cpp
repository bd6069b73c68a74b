// A particle system on screen: it appears as it emits and is gone once its
// particles have lived out after it stops.

#include "GlTestFixture.h"
#include "storage/Files.h"
#include "nodes/Layer.h"
#include "nodes/ParticleSystem.h"

using namespace engine;
using namespace render_test;

namespace {

// Particles that stay where they are born: 8 x 8 white squares at the emitter.
constexpr const char* kStillSparkle = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>emitterType</key><real>0</real>
  <key>maxParticles</key><real>10</real>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>1</real>
  <key>speed</key><real>0</real>
  <key>startParticleSize</key><real>8</real>
  <key>finishParticleSize</key><real>8</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
  <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
  <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>771</integer>
  <key>textureFileName</key><string>white.png</string>
</dict></plist>
)";

class ParticleDrawing : public GlTest {};

// The test drives one emitter through emission, scaling and stopping, reading particle counts and
// drawn pixels at each stage. The still particles make the lit area predictable: 8 points wide
// around (32, 24), so x runs from 28 to 36 and y from 20 to 28.
TEST_F(ParticleDrawing, EmittedParticlesShowAndVanishAfterTheSystemStops) {
    ASSERT_TRUE(FileSystem::writeFileAtomically(pictureDir() + "still.plist", kStillSparkle));
    auto scene = Scene::create();
    // The raw pointer is taken before the move below hands the scene over, because the later
    // renders still need it.
    Scene* running = scene.get();
    ParticleSystem* sparkle = scene->addChild(ParticleSystem::create("still.plist"));
    ASSERT_TRUE(sparkle->isLoaded());
    sparkle->setPosition(32, 24);
    // No step has run yet, so nothing has been emitted even though the list is loaded.
    EXPECT_EQ(render(*running).atDesign(32, 24), kClear) << "nothing before the first frame";

    runScene(std::move(scene));
    stepSeconds(0.5);
    EXPECT_GT(sparkle->particleCount(), 0u);
    Image image = render(*running);
    EXPECT_EQ(image.atDesign(32, 24), kWhite);
    EXPECT_EQ(image.atDesign(29, 21), kWhite) << "an 8 x 8 particle around the emitter";
    // Column 27 lies just left of the particle's edge at 28.
    EXPECT_EQ(image.atDesign(27, 24), kClear);

    // Doubled, the square runs from 24 to 40, so column 25, outside it before, is now lit.
    sparkle->setScale(2);
    image = render(*running);
    EXPECT_EQ(image.atDesign(25, 24), kWhite) << "the node's scale enlarges its particles";

    sparkle->stopSystem();
    // Particles live 1 second, so 1.1 seconds outlasts even one born just before the stop.
    stepSeconds(1.1);
    EXPECT_EQ(sparkle->particleCount(), 0u);
    EXPECT_EQ(render(*running).atDesign(32, 24), kClear);
}

}  // namespace
