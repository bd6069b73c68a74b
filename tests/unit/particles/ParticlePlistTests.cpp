// Reading the property lists that particle design tools export.

#include <gtest/gtest.h>

#include <string>

#include "EngineTestFixture.h"
#include "storage/Files.h"
#include "nodes/ParticleSystem.h"
#include "render/TextureCache.h"

using namespace engine;

namespace {

// The path is built in full here, so loadParticleConfig is not left to find a bare name through
// the engine's search paths, as the particle system tests do.
std::string fixture(const std::string& name) { return std::string(PARTICLE_FIXTURES) + "/" + name; }

// Adds nothing to EngineTest; the tests need its events() to count the log lines that a refused or
// partly read file leaves behind.
class ParticlePlist : public EngineTest {};

// One row per key: the value read, the value the file should give, and the key's name, which is
// only printed when the two differ. Integer fields are cast to float so that they fit the same
// table.
TEST_F(ParticlePlist, GravityEmitterReadsEveryKey) {
    ParticleConfig c;
    ASSERT_TRUE(loadParticleConfig(fixture("gravity.plist"), c));
    EXPECT_EQ(c.emitterType, ParticleConfig::Emitter::Gravity);
    const struct {
        const char* key;
        float actual, expected;
    } fields[] = {
        {"maxParticles", float(c.maxParticles), 30},
        {"duration", c.duration, -1},
        {"particleLifespan", c.lifespan, 1},
        {"particleLifespanVariance", c.lifespanVariance, 0.25f},
        {"angle", c.angle, 90},
        {"angleVariance", c.angleVariance, 10},
        {"speed", c.speed, 100},
        {"speedVariance", c.speedVariance, 20},
        {"gravityx", c.gravity.x, 0},
        {"gravityy", c.gravity.y, -50},
        {"sourcePositionVariancex", c.sourcePositionVariance.x, 5},
        {"sourcePositionVariancey", c.sourcePositionVariance.y, 2},
        {"radialAcceleration", c.radialAcceleration, 3},
        {"radialAccelVariance", c.radialAccelVariance, 1},
        {"tangentialAcceleration", c.tangentialAcceleration, -4},
        {"tangentialAccelVariance", c.tangentialAccelVariance, 2},
        {"startParticleSize", c.startSize, 16},
        {"startParticleSizeVariance", c.startSizeVariance, 4},
        {"finishParticleSize", c.finishSize, 8},
        {"FinishParticleSizeVariance", c.finishSizeVariance, 2},
        {"startColorGreen", c.startColor.g, 0.5f},
        {"startColorBlue", c.startColor.b, 0.25f},
        {"startColorVarianceGreen", c.startColorVariance.g, 0.1f},
        {"finishColorBlue", c.finishColor.b, 1},
        {"finishColorAlpha", c.finishColor.a, 0},
        {"rotationEnd", c.rotationEnd, 180},
        {"blendFuncSource", float(c.blendSource), 770},
        {"blendFuncDestination", float(c.blendDestination), 1},
    };
    // EXPECT rather than ASSERT, so a single run reports each key that was read wrongly.
    for (const auto& f : fields) EXPECT_FLOAT_EQ(f.actual, f.expected) << f.key;
    EXPECT_EQ(c.textureFileName, "particle_dot.png");
    // The picture's name and its embedded bytes are separate fields; a file that embeds nothing
    // leaves the bytes empty.
    EXPECT_TRUE(c.textureImageData.empty());
}

TEST_F(ParticlePlist, RadiusEmitterReadsItsOwnKeys) {
    ParticleConfig c;
    ASSERT_TRUE(loadParticleConfig(fixture("radius.plist"), c));
    EXPECT_EQ(c.emitterType, ParticleConfig::Emitter::Radius);
    EXPECT_FLOAT_EQ(c.maxRadius, 40);
    EXPECT_FLOAT_EQ(c.minRadius, 10);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_FLOAT_EQ(c.finishSize, -1) << "-1: particles keep their start size";
    EXPECT_EQ(c.blendSource, 1u);
    EXPECT_EQ(c.blendDestination, 771u);
}

TEST_F(ParticlePlist, NumbersWrittenAsIntegersOrTextAreRead) {
    ParticleConfig c;
    ASSERT_TRUE(loadParticleConfig(fixture("integers.plist"), c));
    EXPECT_EQ(c.maxParticles, 7);
    EXPECT_FLOAT_EQ(c.duration, -1) << "a negative integer survives";
    EXPECT_FLOAT_EQ(c.lifespan, 1.5f);
}

// The loader undoes the compression, but textureImageData still holds an encoded PNG, not pixels.
// That is why the test runs it through decodePngMemory before comparing.
TEST_F(ParticlePlist, EmbeddedPictureIsDecodedWhateverItsCompression) {
    // The same 2 x 2 picture embedded gzip-compressed, zlib-compressed and plain.
    for (const char* name : {"embedded_gzip.plist", "embedded_zlib.plist", "embedded_plain.plist"}) {
        SCOPED_TRACE(name);
        ParticleConfig c;
        ASSERT_TRUE(loadParticleConfig(fixture(name), c));
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(decodePngMemory(c.textureImageData.data(), c.textureImageData.size(), w, h, rgba));
        ASSERT_EQ(w, 2);
        ASSERT_EQ(h, 2);
        // Four RGBA pixels: red, green, blue, and white at alpha 128. The last one shows that
        // colours are not multiplied by alpha on the way, since that would turn its 255s into
        // 128s.
        const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
        EXPECT_EQ(rgba, expected);
    }
}

TEST_F(ParticlePlist, DamagedFilesAreRefusedWithOneLogLine) {
    for (const char* name : {"damaged_truncated.plist", "damaged_not_a_plist.plist", "damaged_array.plist",
                             "damaged_empty.plist", "no_such_file.plist"}) {
        SCOPED_TRACE(name);
        const size_t logsBefore = events().logLines().size();
        ParticleConfig c;
        // A value the loader has to overwrite. Without it, the check for 0 below would also pass
        // if a failed load left the config untouched.
        c.maxParticles = 99;
        EXPECT_FALSE(loadParticleConfig(fixture(name), c));
        // Exactly one more line: a silent failure is as wrong as one reported twice. This holds
        // for the file that does not exist as well.
        EXPECT_EQ(events().logLines().size(), logsBefore + 1);
        EXPECT_EQ(c.maxParticles, 0) << "nothing of a damaged file is kept";
    }
}

TEST_F(ParticlePlist, DamagedTextIsRefusedFromMemoryToo) {
    ParticleConfig c;
    // The text breaks off inside the dictionary, after a key that never gets its value.
    EXPECT_FALSE(parseParticleConfig("<plist><dict><key>maxParticles</key>", c));
    EXPECT_TRUE(parseParticleConfig("<plist version=\"1.0\"><dict/></plist>", c)) << "an empty dictionary is valid";
    EXPECT_EQ(c.maxParticles, 0);
}

// Bad picture data is not a reason to refuse the file: the load succeeds, the other keys are kept,
// the bytes stay empty and one line is logged. ParticleSystem relies on this to fall back to the
// named picture.
TEST_F(ParticlePlist, UnreadableEmbeddedDataKeepsTheEmitter) {
    const size_t logsBefore = events().logLines().size();
    ParticleConfig c;
    ASSERT_TRUE(loadParticleConfig(fixture("bad_embedded_data.plist"), c));
    EXPECT_EQ(c.maxParticles, 5);
    EXPECT_TRUE(c.textureImageData.empty());
    EXPECT_EQ(events().logLines().size(), logsBefore + 1);
}

// The count is lowered to 10000 and the load still succeeds; the file is not refused for it.
TEST_F(ParticlePlist, AnAbsurdParticleCountIsCapped) {
    ParticleConfig c;
    ASSERT_TRUE(loadParticleConfig(fixture("huge_count.plist"), c));
    EXPECT_EQ(c.maxParticles, 10000);
}

}  // namespace
