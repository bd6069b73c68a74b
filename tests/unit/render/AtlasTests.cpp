// Pictures share atlas pages, yet each draws as it would alone: a picture
// enlarged on screen shows none of its neighbours on the page at its edges,
// and a page keeps no decoded pixels once on the GPU.

#include "GlTestFixture.h"
#include "engine/RenderQueue.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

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
    EXPECT_LE(page->width, kAtlasPageSide);
    EXPECT_EQ(cache.decodedBytes(), 0u);
}

}  // namespace
