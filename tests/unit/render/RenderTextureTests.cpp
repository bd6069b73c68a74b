// Render to texture and the PNG it saves: what was drawn comes back, alpha
// and orientation included, and a failed write leaves nothing behind.

#include <filesystem>

#include "GlTestFixture.h"
#include "core/Log.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"

using namespace engine;
using namespace render_test;

namespace {

class RenderTextureSave : public GlTest {};

// A red bar in the top-left corner and a half-transparent red square at the bottom right.
std::unique_ptr<Node> cornerScene() {
    auto root = Node::create();
    Sprite* top = root->addChild(Sprite::create("red.png"));
    // Design y runs upward, so anchor (0, 1) at (0, 48) pins the sprite's top-left corner to the
    // top-left of the 64 x 48 target. The 16 x 8 bar then covers columns 0 to 15 and, counted from
    // the top, rows 0 to 7.
    top->setAnchorPoint({0, 1});
    top->setPosition(0, 48);
    Sprite* faint = root->addChild(Sprite::create("half_alpha.png"));
    faint->setAnchorPoint({1, 0});
    faint->setPosition(64, 0);
    return root;
}

TEST_F(RenderTextureSave, SavedPictureDecodesToWhatWasDrawn) {
    auto root = cornerScene();
    RenderTexture target(64, 48);
    target.render(*root);
    ASSERT_TRUE(target.saveToFile("Image_Save.png"));

    const std::string path = Engine::current().files().writablePath() + "Image_Save.png";
    int w = 0, h = 0;
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(decodePng(path, w, h, decoded));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // Whole vectors are compared, so size, row order and channel order must agree as well as the
    // colours: 64 x 48 x 4 = 12288 bytes.
    EXPECT_EQ(decoded, target.pixels()) << "the file holds exactly the drawn pixels";

    const Image image{w, h, decoded};
    EXPECT_EQ(image.atRow(0, 0), kRed) << "the first row of the file is the top of the scene";
    // The bar's last pixel; the two checks after it step one column right and one row down, where
    // the picture must already be clear.
    EXPECT_EQ(image.atRow(15, 7), kRed);
    EXPECT_EQ(image.atRow(16, 0), kClear);
    EXPECT_EQ(image.atRow(0, 8), kClear);
    // Colour is stored unmultiplied: half-transparent red is (255, 0, 0, 128), where premultiplied
    // pixels would give about (128, 0, 0, 128).
    EXPECT_TRUE(near(image.atRow(63, 47), {255, 0, 0, 128})) << "alpha is kept, colour is not darkened";
    EXPECT_EQ(image.atRow(30, 30), kClear) << "nothing drawn stays transparent";
}

TEST_F(RenderTextureSave, SavingReplacesTheFileAndTellsListeners) {
    const std::string path = Engine::current().files().writablePath() + "Image_Save.png";
    // This text is no PNG, so the size read back below can only come from the new file.
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, "an older picture"));
    auto root = cornerScene();
    RenderTexture target(64, 48);
    target.render(*root);
    ASSERT_TRUE(target.saveToFile("Image_Save.png"));

    int w = 0, h = 0;
    EXPECT_TRUE(readPngSize(path, w, h)) << "the old content is replaced";
    const auto written = events().ofKind("fileWritten");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].name, "Image_Save.png");
    EXPECT_EQ(written[0].text, "64x48");
}

TEST_F(RenderTextureSave, AFailedWriteIsLoggedAndLeavesNoFile) {
    const std::string dir = Engine::current().files().writablePath();
    auto root = cornerScene();
    RenderTexture target(64, 48);
    target.render(*root);
    const size_t logsBefore = events().logLines().size();
    EXPECT_FALSE(target.saveToFile("no such folder/Image_Save.png"));
    EXPECT_EQ(events().logLines().size(), logsBefore + 1);
    EXPECT_TRUE(events().ofKind("fileWritten").empty()) << "nobody is told of a file that is not there";
    EXPECT_FALSE(std::filesystem::exists(dir + "no such folder"));
    // Looks at names containing Image_Save, so a leftover with an added suffix or prefix is caught
    // too.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("Image_Save"), std::string::npos) << entry.path();
}

TEST_F(RenderTextureSave, AWriteThatCannotReplaceTheOldOneLeavesNoPartialFile) {
    // The new picture is complete on disk before the rename that fails: it must not stay behind.
    const std::string dir = Engine::current().files().writablePath();
    // A non-empty directory holds the wanted name, and a file cannot be renamed over a directory.
    std::filesystem::create_directories(dir + "Image_Save.png/in the way");
    auto root = cornerScene();
    RenderTexture target(64, 48);
    target.render(*root);
    const size_t logsBefore = events().logLines().size();
    EXPECT_FALSE(target.saveToFile("Image_Save.png"));
    EXPECT_EQ(events().logLines().size(), logsBefore + 1);
    EXPECT_TRUE(events().ofKind("fileWritten").empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir + "Image_Save.png/in the way")) << "what was there is untouched";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // The exact list catches a leftover under whatever name. It relies on a writable folder that
    // starts out empty, and with one entry the unspecified order of directory_iterator does not
    // matter.
    EXPECT_EQ(names, std::vector<std::string>{"Image_Save.png"});
}

TEST_F(RenderTextureSave, RenderingAgainShowsOnlyTheNewScene) {
    RenderTexture target(64, 48);
    auto first = cornerScene();
    target.render(*first);
    auto empty = Node::create();
    target.render(*empty);
    // ASSERT ends the test at the first leftover byte instead of reporting up to 12288 of them.
    for (size_t i = 0; i < target.pixels().size(); ++i) ASSERT_EQ(target.pixels()[i], 0) << "byte " << i;
}

TEST_F(RenderTextureSave, TheRootIsDrawnWhereItsParentPutsIt) {
    auto scene = Node::create();
    Node* holder = scene->addChild(Node::create());
    holder->setPosition(30, 20);
    Sprite* sprite = holder->addChild(Sprite::create("red.png"));
    sprite->setAnchorPoint({0, 0});
    // Only the child is passed in. Its own position is untouched, so the box (30, 20) .. (46, 28)
    // comes from the holder alone; without it red would start at (0, 0) and cover (2, 2).
    const Image image = render(*sprite);
    EXPECT_EQ(image.atDesign(30, 20), kRed) << "the root keeps its world transform";
    EXPECT_EQ(image.atDesign(2, 2), kClear);
}

// Without GL (the null renderer) the picture is transparent but the file is written.
class RenderTextureWithoutGl : public EngineTest {};

TEST_F(RenderTextureWithoutGl, SavesATransparentPicture) {
    // Swapped in before the target is made and drawn, so both steps run without GL.
    Engine::current().setRenderer(makeNullRenderer());
    auto root = Node::create();
    RenderTexture target(32, 16);
    target.render(*root);
    ASSERT_TRUE(target.saveToFile("Image_Save.png"));
    int w = 0, h = 0;
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(decodePng(Engine::current().files().writablePath() + "Image_Save.png", w, h, decoded));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(decoded, std::vector<uint8_t>(32 * 16 * 4, 0));
    EXPECT_EQ(events().ofKind("fileWritten").size(), 1u);
}

}  // namespace
