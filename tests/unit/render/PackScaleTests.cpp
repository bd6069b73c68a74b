// Art drawn for denser screens: a directory whose scale file says 2 holds
// pictures at twice their size in design points. Sizes, hit boxes and what
// shows on the screen are those of the same art at scale 1.

#include <filesystem>
#include <fstream>

#include "GlTestFixture.h"
#include "storage/Files.h"
#include "nodes/Layer.h"
#include "nodes/Menu.h"
#include "nodes/ParticleSystem.h"
#include "nodes/ProgressBar.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"

using namespace engine;
using namespace render_test;

namespace {

// A picture of its own colour in every pixel, so that any pixel out of place shows.
std::vector<uint8_t> pattern(int w, int h) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(40 + 50 * x % 256), uint8_t(30 + 70 * y % 256),
                                     uint8_t((x * 13 + y * 29) % 256), 255});
    return rgba;
}

// The same picture with every pixel an n x n block.
std::vector<uint8_t> enlarged(const std::vector<uint8_t>& rgba, int w, int h, int n) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h * n; ++y)
        for (int x = 0; x < w * n; ++x) {
            const uint8_t* p = &rgba[(size_t(y / n) * w + size_t(x / n)) * 4];
            out.insert(out.end(), p, p + 4);
        }
    return out;
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class PackScale : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        std::filesystem::create_directories(art2x());
        writeFile(art2x() + kScaleFileName, "# drawn for tablets\n2\n");
        // The 2x art first; the fixture's own pictures (scale 1) after it.
        engine().files().setSearchPaths({art2x(), pictureDir()});
    }
    std::string art2x() const { return tempDir() + "art2x/"; }

    // `name` at scale 1 in pictureDir() as "1x <name>", and at scale 2 in art2x() as "2x <name>".
    void writeBoth(const std::string& name, int w, int h) {
        const std::vector<uint8_t> one = pattern(w, h);
        ASSERT_TRUE(engine::writePng(pictureDir() + "1x " + name, w, h, one));
        ASSERT_TRUE(engine::writePng(art2x() + "2x " + name, 2 * w, 2 * h, enlarged(one, w, h, 2)));
    }
    std::vector<std::string> logLines() const { return const_cast<PackScale*>(this)->events().logLines(); }
};

TEST(ScaleFile, OnlyOneSensibleNumberIsAScale) {
    const struct {
        const char* text;
        bool good;
        float scale;
    } cases[] = {
        {"2\n", true, 2},
        {"2", true, 2},
        {"1.5\r\n", true, 1.5f},
        {"  3  \n\n", true, 3},
        {"# pictures at twice their size\n\n2\n# the end\n", true, 2},
        {"0.25\n", true, 0.25f},
        {"8\n", true, 8},
        {"", false, 0},
        {"# only a comment\n", false, 0},
        {"0\n", false, 0},
        {"-2\n", false, 0},
        {"+2\n", false, 0},
        {"0.1\n", false, 0},
        {"9\n", false, 0},
        {"1e1\n", false, 0},
        {"nan\n", false, 0},
        {"inf\n", false, 0},
        {"2x\n", false, 0},
        {"2 2\n", false, 0},
        {"2\n2\n", false, 0},
        {"1..5\n", false, 0},
        {".\n", false, 0},
        {"\x89PNG\r\n\x1a\n", false, 0},
        {"00000000000000000002\n", false, 0},
    };
    for (const auto& c : cases) {
        float scale = -1;
        std::string why;
        EXPECT_EQ(parseScaleFile(c.text, scale, why), c.good) << '"' << c.text << '"';
        if (c.good)
            EXPECT_FLOAT_EQ(scale, c.scale) << '"' << c.text << '"';
        else
            EXPECT_FALSE(why.empty()) << '"' << c.text << '"';
    }
}

TEST_F(PackScale, SizesAndHitBoxesAreInDesignPointsWhateverTheArtsScale) {
    const struct { int w, h; } sizes[] = {{16, 8}, {3, 5}, {1, 1}};
    for (const auto& s : sizes) {
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        writeBoth(name, s.w, s.h);
        auto one = Sprite::create("1x " + name);
        auto two = Sprite::create("2x " + name);
        EXPECT_EQ(two->texture()->width, 2 * s.w) << "the atlas holds the pixels it was given";
        EXPECT_EQ(two->texture()->scale, 2.0f);
        EXPECT_EQ(one->texture()->scale, 1.0f) << "a directory without a scale file is at scale 1";
        EXPECT_EQ(two->contentSize(), one->contentSize()) << name;
        EXPECT_EQ(two->contentSize(), Size(float(s.w), float(s.h))) << name;
        one->setPosition(100, 50);
        two->setPosition(100, 50);
        EXPECT_EQ(two->boundingBox(), one->boundingBox()) << name;
    }
    // A picture whose pixel size is odd at scale 2 is half a point wider than a whole number.
    ASSERT_TRUE(engine::writePng(art2x() + "odd.png", 5, 3, pattern(5, 3)));
    EXPECT_EQ(Sprite::create("odd.png")->contentSize(), Size(2.5f, 1.5f));
}

TEST_F(PackScale, FramesMenusAndBarsTakeTheirSizesFromThePoints) {
    writeBoth("button.png", 40, 20);
    writeBoth("frame.png", 10, 30);
    auto sprite = Sprite::create("2x button.png");
    sprite->setPicture("2x frame.png");  // a frame animation swaps pictures by name
    EXPECT_EQ(sprite->contentSize(), Size(10, 30));

    auto item = MenuItemImage::create("2x button.png", "2x button.png", nullptr);
    EXPECT_EQ(item->contentSize(), Size(40, 20));

    auto bar = ProgressBar::create("2x button.png");
    EXPECT_EQ(bar->contentSize(), Size(40, 20));
}

TEST_F(PackScale, ArtAtScale2ShowsThePixelsOfTheSameArtAtScale1) {
    writeBoth("board.png", 12, 6);
    const auto draw = [&](const std::string& picture, bool asBar) {
        auto root = Node::create();
        if (asBar) {
            ProgressBar* bar = root->addChild(ProgressBar::create(picture));
            bar->setPosition(20, 10);
            bar->setMidpoint({0, 0.5f});
            bar->setBarChangeRate({1, 0});
            bar->setPercentage(50);
        } else {
            Sprite* sprite = root->addChild(Sprite::create(picture));
            sprite->setPosition(20, 10);
            sprite->setFlipX(true);
        }
        return render(*root);
    };
    for (bool asBar : {false, true}) {
        const Image one = draw("1x board.png", asBar), two = draw("2x board.png", asBar);
        ASSERT_EQ(two.rgba.size(), one.rgba.size());
        int differing = 0;
        for (size_t i = 0; i < one.rgba.size(); ++i) differing += std::abs(int(one.rgba[i]) - int(two.rgba[i])) > 2;
        EXPECT_EQ(differing, 0) << (asBar ? "a half-full bar" : "a mirrored sprite");
        EXPECT_NE(one.atDesign(15, 8), kClear) << "something was drawn";
    }
}

TEST_F(PackScale, TurnedAndShrunkArtAtScale2LooksAsAtScale1) {
    // Drawn smaller than its pixels, art at scale 2 is sampled from its half
    // size, which is the scale-1 picture: the same blend at every edge.
    writeBoth("leaf.png", 14, 10);
    writeBoth("stem.png", 6, 18);
    const struct {
        float rotation, scale;
        Vec2 position;
    } cases[] = {{0, 1, {20.5f, 10.25f}}, {17, 1, {30, 24}}, {-40, 0.6f, {31.3f, 22.7f}}, {90, 1.2f, {32, 24}}};
    for (const auto& c : cases) {
        const auto draw = [&](const char* scale) {
            auto root = Node::create();
            for (const char* name : {"leaf.png", "stem.png"}) {
                Sprite* sprite = root->addChild(Sprite::create(std::string(scale) + name));
                sprite->setPosition(c.position);
                sprite->setRotation(c.rotation);
                sprite->setScale(c.scale);
            }
            return render(*root);
        };
        const Image one = draw("1x "), two = draw("2x ");
        int differing = 0;
        for (size_t i = 0; i < one.rgba.size(); ++i) differing += std::abs(int(one.rgba[i]) - int(two.rgba[i])) > 2;
        EXPECT_EQ(differing, 0) << "turned " << c.rotation << ", scaled " << c.scale;
    }
}

TEST_F(PackScale, APictureShownLateOnAPageOfArtAtScale2GetsItsHalfSizeToo) {
    writeBoth("first.png", 10, 8);
    writeBoth("later.png", 12, 6);
    std::vector<Image> shown[2];
    for (int i = 0; i < 2; ++i) {
        const std::string scale = i == 0 ? "1x " : "2x ";
        // The first picture makes the page; the later one joins it while that page is on the GPU.
        auto first = Node::create();
        first->addChild(Sprite::create(scale + "first.png"))->setPosition(20, 20);
        shown[i].push_back(render(*first));
        auto later = Node::create();
        Sprite* sprite = later->addChild(Sprite::create(scale + "later.png"));
        sprite->setPosition(30.4f, 21.8f);
        sprite->setRotation(25);
        sprite->setScale(0.6f);
        shown[i].push_back(render(*later));
    }
    const Texture* first = engine().textures().get("2x first.png");
    ASSERT_EQ(engine().textures().get("2x later.png")->page, first->page)
        << "the case needs a late picture on the first's page";
    for (size_t k = 0; k < 2; ++k) {
        int differing = 0;
        for (size_t i = 0; i < shown[0][k].rgba.size(); ++i)
            differing += std::abs(int(shown[0][k].rgba[i]) - int(shown[1][k].rgba[i])) > 2;
        EXPECT_EQ(differing, 0) << (k == 0 ? "the first picture" : "the picture shown late");
    }
}

TEST_F(PackScale, ParticlesKeepTheirSizesInDesignPoints) {
    // A particle's size is its list's, in points; the picture only fills it.
    const std::vector<uint8_t> white(size_t(8) * 8 * 4, 255), white2x(size_t(16) * 16 * 4, 255);
    ASSERT_TRUE(engine::writePng(pictureDir() + "dot1.png", 8, 8, white));
    ASSERT_TRUE(engine::writePng(art2x() + "dot2.png", 16, 16, white2x));
    std::vector<Image> images;
    const auto draw = [&](const std::string& dot) {
        // Particles that stay where they are born, 10 points wide.
        const std::string list = dot + ".plist";
        ASSERT_TRUE(FileSystem::writeFileAtomically(pictureDir() + list, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><real>1</real><key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>10</real><key>speed</key><real>0</real>
  <key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>10</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
  <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
  <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
  <key>textureFileName</key><string>)" + dot + R"(</string>
</dict></plist>
)"));
        auto scene = Scene::create();
        Scene* running = scene.get();
        ParticleSystem* system = scene->addChild(ParticleSystem::create(list));
        ASSERT_TRUE(system->isLoaded());
        system->setPosition(30, 20);
        runScene(std::move(scene));
        step(30);
        images.push_back(render(*running));
    };
    draw("dot1.png");
    draw("dot2.png");
    ASSERT_EQ(images.size(), 2u);
    const Image &one = images[0], &two = images[1];
    EXPECT_EQ(one.rgba, two.rgba);
    EXPECT_EQ(two.atDesign(30, 20), kWhite);
    EXPECT_EQ(two.atDesign(30, 27), kClear) << "the particle is 10 points wide, not its picture's 16 pixels";
}

TEST_F(PackScale, ADamagedScaleFileIsLoggedOnceAndLeavesItsArtAtScale1) {
    const char* damaged[] = {"two\n", "0\n", "-1\n", "100\n", "2\n3\n", ""};
    int n = 0;
    for (const char* text : damaged) {
        const std::string dir = tempDir() + "damaged " + std::to_string(++n) + "/";
        std::filesystem::create_directories(dir);
        writeFile(dir + kScaleFileName, text);
        ASSERT_TRUE(engine::writePng(dir + "a.png", 6, 4, pattern(6, 4)));
        ASSERT_TRUE(engine::writePng(dir + "b.png", 2, 2, pattern(2, 2)));
        engine().files().setSearchPaths({dir});
        const size_t before = logLines().size();
        EXPECT_EQ(Sprite::create("a.png")->contentSize(), Size(6, 4)) << '"' << text << '"';
        EXPECT_EQ(Sprite::create("b.png")->contentSize(), Size(2, 2)) << '"' << text << '"';
        const std::vector<std::string> lines = logLines();
        ASSERT_EQ(lines.size(), before + 1) << '"' << text << '"';
        EXPECT_NE(lines.back().find("damaged assets-scale.txt"), std::string::npos) << lines.back();
        engine().textures().removeAll();
    }
    // A file far too large to be a scale file is not read as one.
    const std::string big = tempDir() + "big/";
    std::filesystem::create_directories(big);
    writeFile(big + kScaleFileName, "2\n" + std::string(100000, '#'));
    ASSERT_TRUE(engine::writePng(big + "c.png", 4, 4, pattern(4, 4)));
    engine().files().setSearchPaths({big});
    EXPECT_EQ(Sprite::create("c.png")->contentSize(), Size(4, 4));
}

TEST_F(PackScale, TheScaleGivenToThePlayerHoldsForEveryDirectory) {
    writeBoth("tile.png", 8, 6);
    engine().files().setPictureScale(4);
    EXPECT_EQ(Sprite::create("2x tile.png")->contentSize(), Size(4, 3));
    EXPECT_EQ(Sprite::create("1x tile.png")->contentSize(), Size(2, 1.5f));
    engine().textures().removeAll();
    engine().files().setPictureScale(0);  // the scale files say again
    EXPECT_EQ(Sprite::create("2x tile.png")->contentSize(), Size(8, 6));
    EXPECT_EQ(Sprite::create("1x tile.png")->contentSize(), Size(8, 6));
}

TEST_F(PackScale, TheSharedPictureKeepsTheFramesPixelSize) {
    writeBoth("backdrop.png", 64, 48);
    auto root = Node::create();
    Sprite* back = root->addChild(Sprite::create("2x backdrop.png"));
    back->setAnchorPoint({0, 0});
    RenderTexture target(64, 48);
    target.render(*root);
    ASSERT_TRUE(target.saveToFile("Image_Save.png"));
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(writableDir() + "Image_Save.png", w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
}

TEST_F(PackScale, APageWhosePiecesWentUpBeforeTheContextWasLostGoesUpWholeAgain) {
    // A 2048 x 2048 page of art at scale 2 with two large pictures (one drawn,
    // one the screen may show): more than a frame's share, so one goes up
    // (and its pixels go) a frame before the other; renderer init after a
    // lost context comes between the two.
    writePng(art2x(), "2x big.png", 1800, 1000);   // opaque grey
    writePng(art2x(), "2x other.png", 1800, 900);  // the same
    TextureCache& cache = engine().textures();
    const auto frame = [&] {
        cache.waitForAssembly();
        step();
        return render(*director().runningScene());
    };
    render(*runScene(Scene::create()));
    auto next = Scene::create();
    Sprite* big = next->addChild(Sprite::create("2x big.png"));
    cache.expect({"2x other.png"});  // after every drawn picture: onto the page's last row
    big->setPosition(32, 24);
    big->setScale(2);  // a pixel of its own a pixel of the screen: drawn from the page's own rows
    director().replaceSceneWithFade(std::move(next), 1.0f);
    const AtlasPage* page = nullptr;
    for (int i = 0; i < 20 && !(page && page->piecesUploaded > 0 && page->pending); ++i) {
        frame();
        page = cache.find("2x big.png")->page;
    }
    ASSERT_TRUE(page && page->piecesUploaded > 0 && page->pending) << "some of its pieces up, not all";
    ASSERT_EQ(page, cache.find("2x other.png")->page);
    engine().renderer().invalidateGLState();
    for (int i = 0; i < 60; ++i) frame();  // through the fade
    EXPECT_TRUE(near(frame().atDesign(32, 24), {128, 128, 128, 255}));
    big->setPicture("2x other.png");
    EXPECT_TRUE(near(frame().atDesign(32, 24), {128, 128, 128, 255}));
}

}  // namespace
