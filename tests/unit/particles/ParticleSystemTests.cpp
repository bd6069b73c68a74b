// Particle systems on the engine clock: emission, duration, stop and reset,
// motion of both emitter kinds, and what they queue for drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineTestFixture.h"
#include "host/Engine.h"
#include "nodes/Layer.h"
#include "nodes/ParticleSystem.h"
#include "core/Random.h"
#include "render/RenderQueue.h"

using namespace engine;

namespace {

// Runs systems inside a real scene on a clock of 60 frames a second. Starting the scene already
// plays one frame, so after stepSeconds(0.5) a system has seen 31 frames, not 30; the expected
// positions below count on that.
class ParticleSystems : public EngineTest {
protected:
    // With the fixture directory on the search path, the tests and the plists can name files such
    // as gravity.plist and particle_dot.png without a directory.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::current().files().addSearchPath(PARTICLE_FIXTURES);
    }

    // A running scene holding one system from a fixture.
    ParticleSystem* start(const char* file) {
        // The scene owns the system and is itself handed to runScene, so the returned pointer is
        // only borrowed. Use it while that scene is the running one; another call of start
        // replaces the scene.
        auto scene = Scene::create();
        ParticleSystem* system = scene->addChild(ParticleSystem::create(file));
        runScene(std::move(scene));
        return system;
    }

    // A system written for the test: a gravity emitter without any variance.
    ParticleSystem* startPlain(const std::string& extraKeys) {
        // The extra keys come last. A test that passes maxParticles again therefore puts that key
        // in the dictionary twice, with its own value second.
        const std::string xml =
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
            "<key>maxParticles</key><real>10</real>"
            "<key>particleLifespan</key><real>1</real>"
            "<key>startParticleSize</key><real>4</real>"
            "<key>textureFileName</key><string>particle_dot.png</string>" +
            extraKeys + "</dict></plist>";
        // Each call overwrites the same file. EXPECT is used because ASSERT returns without a
        // value and cannot stand in a function that returns a pointer.
        EXPECT_TRUE(FileSystem::writeFileAtomically(pictureDir() + "plain.plist", xml));
        return start("plain.plist");
    }
};

TEST_F(ParticleSystems, EmitsMaxParticlesOverOneLifespanAndNeverMore) {
    ParticleSystem* system = startPlain("");  // 10 particles, 1 s each: one every 0.1 s
    EXPECT_TRUE(system->isActive());
    stepSeconds(0.5);
    EXPECT_NEAR(double(system->particleCount()), 5, 1);
    // 180 frames are three seconds, or three lifespans, so particles die and are replaced several
    // times over. The limit is checked at every frame because an overshoot might last only one.
    for (int frame = 0; frame < 180; ++frame) {
        step();
        ASSERT_LE(system->particleCount(), 10u) << "frame " << frame;
    }
    EXPECT_GE(system->particleCount(), 9u) << "a full system stays (almost) full";
}

TEST_F(ParticleSystems, ADurationEndsEmissionAndLiveParticlesFinish) {
    ParticleSystem* system = startPlain("<key>duration</key><real>0.5</real>");
    // With the starting frame this comes to about 0.47 s, just short of the 0.5 s duration; the
    // next 0.1 s passes it.
    stepSeconds(0.45);
    EXPECT_TRUE(system->isActive());
    stepSeconds(0.1);
    EXPECT_FALSE(system->isActive());
    const size_t alive = system->particleCount();
    EXPECT_GT(alive, 0u) << "stopping does not kill the particles";
    step();
    EXPECT_LE(system->particleCount(), alive) << "no new ones come";
    // One full lifespan. The lifespan has no variance, so even the youngest particle must be gone
    // by then.
    stepSeconds(1.0);
    EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(ParticleSystems, StopAndResetStartAgainFromNothing) {
    ParticleSystem* system = startPlain("");
    system->stopSystem();
    // Stopping leaves live particles alone, so one born in the starting frame needs this whole
    // second to die out.
    stepSeconds(1.0);
    EXPECT_EQ(system->particleCount(), 0u) << "a system stopped right after it is made shows nothing";

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    stepSeconds(0.3);
    const size_t emitted = system->particleCount();
    EXPECT_GT(emitted, 0u);
    // This reset comes while the system is emitting. The count must drop to 0 at once, before
    // another frame runs.
    system->resetSystem();
    EXPECT_EQ(system->particleCount(), 0u) << "reset clears the live particles";
}

// The clock reaches a system only through the running scene. The radius system is started so that
// there is a scene to step while the loose one is left out.
TEST_F(ParticleSystems, OnlyARunningSystemAdvances) {
    auto loose = ParticleSystem::create("gravity.plist");
    ASSERT_TRUE(loose->isLoaded());
    start("radius.plist");
    stepSeconds(1.0);
    EXPECT_EQ(loose->particleCount(), 0u) << "a system never added to the scene stays still";
}

TEST_F(ParticleSystems, GravityPullsParticlesAlong) {
    // Born still at the emitter, pulled down at 100 units/s^2.
    ParticleSystem* system = startPlain("<key>gravityy</key><real>-100</real><key>maxParticles</key><real>1</real>");
    ASSERT_EQ(system->particleCount(), 1u) << "the first particle comes in the first frame";
    stepSeconds(0.5);
    // The starting frame plus 30 more, about 0.517 s.
    const double age = 31 / 60.0;
    const ParticleSystem::Particle& p = system->particles().front();
    EXPECT_NEAR(p.pos.x, 0, 1e-4);
    // The formula gives about -13.3. Moving the particle frame by frame instead of continuously
    // shifts that by up to about 0.43, which the tolerance of 1 allows for.
    EXPECT_NEAR(p.pos.y, -0.5 * 100 * age * age, 1) << "about g t^2 / 2";
    // dir is the velocity in units per second, here about -51.7.
    EXPECT_NEAR(p.dir.y, -100 * age, 0.1);
}

TEST_F(ParticleSystems, SpeedAndAngleSetTheDirection) {
    ParticleSystem* system = startPlain(
        "<key>angle</key><real>90</real><key>speed</key><real>60</real>"
        "<key>maxParticles</key><real>1</real>");
    stepSeconds(0.5);
    const ParticleSystem::Particle& p = system->particles().front();
    EXPECT_NEAR(p.pos.x, 0, 1e-3);
    // No gravity acts here, so the path is a straight line of 31 units and the tolerance can be
    // tight.
    EXPECT_NEAR(p.pos.y, 60 * 31 / 60.0, 0.01) << "straight up at 60 units/s for 31 frames";
}

TEST_F(ParticleSystems, RadiusEmitterCirclesFromMaxToMinRadius) {
    ParticleSystem* system = start("radius.plist");  // 40 -> 10 over a 2 s life, 90 degrees a second
    ASSERT_GE(system->particleCount(), 1u);
    const ParticleSystem::Particle first = system->particles().front();
    // The radius shrinks by 30 over 2 s, or 15 a second, so after the starting frame it may
    // already be 39.75.
    EXPECT_NEAR(first.pos.length(), 40, 0.5);
    stepSeconds(1.0);
    // The oldest particle is the one furthest in.
    float smallest = 1e9f;
    // Radius falls with age, so the smallest one belongs to the oldest particle wherever it sits
    // in the list. After 61 frames that is 40 - 15.25 = 24.75.
    for (const auto& p : system->particles()) smallest = std::min(smallest, p.pos.length());
    EXPECT_NEAR(smallest, 40 - 15 * 61 / 60.0, 0.01) << "halfway through its life, halfway in";
}

TEST_F(ParticleSystems, TheSameSeedGivesTheSameParticles) {
    auto run = [&]() {
        // Seeding comes before the system is made, so both runs draw the same random numbers from
        // the start. The fixture has variances in angle, speed and size, without which the runs
        // would match under any seed.
        seedRandom(7);
        auto system = ParticleSystem::create("gravity.plist");
        // update is called directly, so half a second passes without a scene or the engine clock.
        for (int frame = 0; frame < 30; ++frame) system->update(kFrame);
        std::vector<float> values;
        for (const auto& p : system->particles()) values.insert(values.end(), {p.pos.x, p.pos.y, p.size, p.color.g});
        return values;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // Two empty lists would also be equal and prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

// A failed load still gives a usable node: it can be added to a scene, reset, stepped and drawn,
// and stays empty throughout.
TEST_F(ParticleSystems, MissingOrDamagedFilesGiveAnEmptySystemAndOneLogLine) {
    for (const char* file : {"no such sparkle.plist", "damaged_truncated.plist", "damaged_empty.plist"}) {
        SCOPED_TRACE(file);
        const size_t logsBefore = events().logLines().size();
        ParticleSystem* system = start(file);
        EXPECT_EQ(events().logLines().size(), logsBefore + 1);
        EXPECT_FALSE(system->isLoaded());
        EXPECT_FALSE(system->isActive());
        // A reset makes a stopped system active again, but it must not wake one that has nothing
        // loaded.
        system->resetSystem();
        stepSeconds(1.0);
        EXPECT_EQ(system->particleCount(), 0u) << "it never emits";
        RenderQueue queue;
        system->visit(queue, Affine::identity(), 1);
        EXPECT_TRUE(queue.quads().empty());
    }
}

// The widths tell which picture was taken: particle_dot.png is 4 pixels wide, the embedded one 2.
TEST_F(ParticleSystems, ThePictureComesFromTheFileNameOrTheEmbeddedData) {
    auto named = ParticleSystem::create("gravity.plist");
    ASSERT_NE(named->texture(), nullptr);
    EXPECT_EQ(named->texture()->width, 4) << "particle_dot.png";

    auto embedded = ParticleSystem::create("embedded_gzip.plist");
    ASSERT_NE(embedded->texture(), nullptr);
    EXPECT_EQ(embedded->texture()->width, 2) << "the embedded 2 x 2 picture, as the named one is not there";

    auto badData = ParticleSystem::create("bad_embedded_data.plist");
    ASSERT_NE(badData->texture(), nullptr);
    EXPECT_EQ(badData->texture()->width, 4) << "damaged embedded data falls back to the named picture";
}

TEST_F(ParticleSystems, AShownPictureSurvivesEmptyingTheCache) {
    ParticleSystem* system = start("gravity.plist");
    Texture* before = system->texture();
    Engine::current().textures().removeAll();
    // The addresses are compared, so a fresh copy loaded from the file would not pass. Emptying
    // the cache may only drop textures that nothing uses.
    EXPECT_EQ(Engine::current().textures().get("particle_dot.png"), before) << "still in use by the system";
}

TEST_F(ParticleSystems, QuadsFollowTheNodeTransformTheFilesBlendAndTheOpacity) {
    ParticleSystem* system = startPlain(
        "<key>maxParticles</key><real>1</real>"
        "<key>blendFuncSource</key><integer>1</integer>"
        "<key>blendFuncDestination</key><integer>1</integer>");
    system->setPosition(100, 50);
    system->setScale(2);
    system->setOpacity(128);
    ASSERT_EQ(system->particleCount(), 1u);

    // The visit starts at the parent, with no transform and full opacity, so whatever moves,
    // scales or fades the quad comes from the system itself.
    RenderQueue queue;
    system->parent()->visit(queue, Affine::identity(), 1);
    ASSERT_EQ(queue.quads().size(), 1u);
    const Quad& q = queue.quads().front();
    EXPECT_EQ(q.texture, system->texture());
    EXPECT_EQ(q.blendSource, 1u);
    EXPECT_EQ(q.blendDestination, 1u);
    // A 4-unit particle at the emitter, doubled by the node's scale.
    EXPECT_NEAR(q.corners[0].x, 96, 1e-3);
    // Half of 4 units is 2, doubled to 4, so the corners lie 4 either side of (100, 50): 96 to 104
    // across and 46 to 54 up.
    EXPECT_NEAR(q.corners[0].y, 46, 1e-3);
    EXPECT_NEAR(q.corners[3].x, 104, 1e-3);
    EXPECT_NEAR(q.corners[3].y, 54, 1e-3);
    // The node's opacity runs from 0 to 255 and the quad's alpha from 0 to 1, so 128 becomes about
    // 0.502.
    EXPECT_NEAR(q.color.a, 128 / 255.0, 1e-3);

    system->setVisible(false);
    // A new queue, because the first one still holds the quad from the earlier visit.
    RenderQueue hidden;
    system->parent()->visit(hidden, Affine::identity(), 1);
    EXPECT_TRUE(hidden.quads().empty()) << "an invisible system shows nothing but keeps running";
    step();
    EXPECT_EQ(system->particleCount(), 1u);
}

}  // namespace
