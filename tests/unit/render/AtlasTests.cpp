// Pictures share atlas pages, yet each draws as it would alone: a picture
// enlarged on screen shows none of its neighbours on the page at its edges,
// and a page keeps no decoded pixels once on the GPU. What a screen may swap
// in is ready with it, next to the picture it replaces. Pictures of every
// size up to the largest allowed are drawn, those about a page's side too.

#include "GlTestFixture.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"

using namespace engine;
using namespace render_test;

namespace {

class Atlas : public GlTest {};

TEST_F(Atlas, AnEnlargedPictureShowsNothingOfItsNeighboursAtItsEdges) {
    // Red and green side by side on one page; red drawn eight times its size,
    // half a pixel off the grid, so its edge pixels sample right at its border.
    auto root = Node::create();
    Sprite* red = root->addChild(Sprite::create("red.png"));
    Sprite* green = root->addChild(Sprite::create("green.png"));
    green->setPosition(-100, -100);
    red->setAnchorPoint({0, 0});
    red->setPosition(0.5f, 0.5f);
    red->setScale(3.9f, 5.5f);  // 62.4 x 44 units over the 64 x 48 target
    const Image image = render(*root);
    ASSERT_EQ(red->texture()->page, green->texture()->page) << "both on one page";
    for (int y = 1; y < 44; ++y)
        for (int x = 1; x < 62; ++x) {
            const Rgba c = image.atDesign(x, y);
            ASSERT_EQ(c, kRed) << "at " << x << ", " << y;
        }
}

TEST_F(Atlas, PicturesOfAScreenShareAPageAndKeepNoDecodedPixels) {
    auto scene = Scene::create();
    Scene* raw = scene.get();
    for (const char* picture : {"red.png", "green.png", "white.png", "quadrants.png"})
        scene->addChild(Sprite::create(picture))->setPosition(32, 24);
    runScene(std::move(scene));
    render(*raw);
    TextureCache& cache = Engine::current().textures();
    const AtlasPage* page = cache.get("red.png")->page;
    ASSERT_NE(page, nullptr);
    for (const char* picture : {"green.png", "white.png", "quadrants.png"})
        EXPECT_EQ(cache.get(picture)->page, page) << picture;
    EXPECT_EQ(page->width & (page->width - 1), 0) << "a power of two wide";
    EXPECT_EQ(page->height & (page->height - 1), 0) << "a power of two high";
    EXPECT_EQ(page->width * page->height, 128 * 64) << "no larger than what it holds takes";
    EXPECT_EQ(cache.decodedBytes(), 0u);
}

TEST_F(Atlas, PicturesASpriteMayShowAreReadyWithItsScreenOnItsPage) {
    auto scene = Scene::create();
    Sprite* sprite = scene->addChild(Sprite::create("red.png"));
    sprite->setPosition(32, 24);
    sprite->mayShow({"green.png", "quadrants.png"});
    Scene* raw = runScene(std::move(scene));
    render(*raw);
    TextureCache& cache = Engine::current().textures();
    const long decoded = cache.picturesDecoded();
    for (const char* picture : {"green.png", "quadrants.png", "red.png"}) {
        sprite->setPicture(picture);
        render(*raw);
        EXPECT_EQ(cache.picturesDecoded(), decoded) << picture << " was decoded while the screen showed";
        EXPECT_EQ(sprite->texture()->page, cache.get("red.png")->page) << picture;
        EXPECT_EQ(Engine::current().renderer().drawCallsLastFrame(), 1) << picture;
    }
    EXPECT_EQ(cache.decodedBytes(), 0u);
}

TEST_F(Atlas, APictureShownLateLeavesThePlacesOfPreparedOnes) {
    // One picture shows and six of its size may swap in: they fill their
    // page, so a late picture of that size fits only in the place of one of
    // them, none of which is shown at the moment.
    TextureCache& cache = Engine::current().textures();
    std::vector<TextureCache::Expected> mayShow;
    for (int i = 0; i < 7; ++i) writePicture("frame" + std::to_string(i) + ".png", 30, 14);
    Texture* shown = cache.get("frame0.png");
    for (int i = 1; i < 7; ++i) mayShow.push_back({cache.get("frame" + std::to_string(i) + ".png"), shown});
    cache.pinPrepared(cache.placeTogether({shown}, mayShow));
    for (const TextureCache::Expected& e : mayShow) ASSERT_EQ(e.picture->page, shown->page) << e.picture->name;

    writePicture("late.png", 30, 14);
    Texture* late = cache.get("late.png");
    cache.placeLate(late, shown->page);
    ASSERT_NE(late->page, nullptr);
    EXPECT_NE(late->page, shown->page) << "the page was full";
    for (const TextureCache::Expected& e : mayShow)
        EXPECT_EQ(e.picture->page, shown->page) << e.picture->name << " lost its place to a picture shown late";
}

}  // namespace

namespace {

struct PictureSize {
    int width, height;
};

// The page's side is 2048 pixels; a picture on a shared page takes two more
// for its frame, and the first row opens with the white square.
std::vector<PictureSize> sizesAcrossThePageEdges() {
    std::vector<PictureSize> sizes = {{1, 1}, {2049, 8}, {8, 2049}, {3000, 2046}};
    for (int side = 2040; side <= 2048; ++side) {
        sizes.push_back({side, 2046});
        sizes.push_back({2046, side});
        sizes.push_back({side, 8});
        sizes.push_back({8, side});
    }
    return sizes;
}

TEST_F(Atlas, PicturesOfEverySizeAcrossThePageEdgesAreDrawn) {
    for (const PictureSize size : sizesAcrossThePageEdges()) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::string name = "p" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
        writePicture(name, size.width, size.height);
        auto scene = Scene::create();
        Sprite* sprite = scene->addChild(Sprite::create(name));
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(64.0f / float(size.width), 48.0f / float(size.height));
        Scene* raw = runScene(std::move(scene));
        const Image image = render(*raw);
        EXPECT_NE(sprite->texture()->page, nullptr) << "placed";
        EXPECT_TRUE(near(image.atDesign(32, 24), {128, 128, 128, 255}));
        director().replaceScene(Scene::create());
        step();
        Engine::current().textures().removeAll();
    }
}

}  // namespace
