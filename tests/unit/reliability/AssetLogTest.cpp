// What the log says about assets that are missing or broken: the right word,
// once per name, named as the asset directory names them, and in the trace
// even when a shot is what finds the fault.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EngineTestFixture.h"
#include "Runner.h"
#include "Session.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "platform/egl/HeadlessContext.h"

using namespace engine;

namespace {

class AssetLogTest : public EngineTest {
protected:
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(pictureDir() + name, std::ios::binary) << bytes;
    }
    size_t linesWith(const std::string& part) {
        size_t n = 0;
        for (const std::string& line : events().logLines()) n += line.find(part) != std::string::npos;
        return n;
    }
    bool anyLineNames(const std::string& part) { return linesWith(part) > 0; }
};

// The PNG signature and a header saying 4 x 4, then nothing a decoder can use.
std::string brokenPng() {
    std::string png;
    encodePng(4, 4, std::vector<uint8_t>(4 * 4 * 4, 200), png);
    return png.substr(0, 33) + std::string(40, '\x5a');  // signature and IHDR, then noise
}

TEST_F(AssetLogTest, APictureThatIsThereButNoPictureIsLoggedAsUnreadableNotMissing) {
    writeFile("broken.png", "not a png at all, just text");
    Sprite::create("broken.png");
    Sprite::create("absent.png");
    EXPECT_EQ(linesWith("unreadable picture: broken.png"), 1u);
    EXPECT_FALSE(anyLineNames("missing picture: broken.png"));
    EXPECT_EQ(linesWith("missing picture: absent.png"), 1u);
}

TEST_F(AssetLogTest, AMissingParticleListIsLoggedOncePerName) {
    for (int i = 0; i < 5; ++i) {
        ParticleSystem::create("nowhere.plist");
        ParticleSystem::create("elsewhere.plist");
    }
    EXPECT_EQ(linesWith("missing particle list: nowhere.plist"), 1u);
    EXPECT_EQ(linesWith("missing particle list: elsewhere.plist"), 1u);
}

TEST_F(AssetLogTest, ABrokenParticleListIsNamedAsTheAssetDirectoryNamesIt) {
    std::filesystem::create_directories(pictureDir() + "effects");
    writeFile("effects/damaged.plist", "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key>");
    ParticleSystem::create("effects/damaged.plist");
    EXPECT_TRUE(anyLineNames("effects/damaged.plist"));
    EXPECT_FALSE(anyLineNames(pictureDir())) << "no absolute path in the log";
}

// A picture whose header reads but whose pixels do not decode is only found
// when a frame is drawn: a shot in the simulator must put that in the trace.
TEST(ShotLogTest, APictureThatFailsToDecodeDuringAShotReachesTheTrace) {
    if (!HeadlessContext::create(16, 16)) GTEST_SKIP() << "no headless GL on this machine";
    const engine::ScratchDirectory scratch("tiara-shot");
    ASSERT_TRUE(scratch.isMade());
    const std::string& dir = scratch.path();
    const std::string assets = dir + "/assets";
    std::filesystem::create_directories(assets);
    for (const auto& entry : std::filesystem::directory_iterator(ASSET_PACK))
        std::filesystem::create_symlink(entry.path(), assets + "/" + entry.path().filename().string());
    std::filesystem::remove(assets + "/water.png");
    std::ofstream(assets + "/water.png", std::ios::binary) << brokenPng();

    const std::string tracePath = dir + "/trace.jsonl";
    {
        std::FILE* out = std::fopen(tracePath.c_str(), "w");
        ASSERT_NE(out, nullptr);
        sim::TraceWriter trace(out);
        sim::SessionOptions options;
        options.assetsDir = assets;
        sim::Session session(trace, options);
        std::istringstream script("wait 0.1\nshot " + dir + "/title.png\n");
        EXPECT_EQ(sim::runScript(script, "shot", session, trace), 0);
        std::fclose(out);
    }
    std::ifstream in(tracePath);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"ev\":\"log\",\"text\":\"unreadable picture: water.png\""), std::string::npos)
        << text.str().substr(0, 2000);
}

}  // namespace
