// Consecutive quads on one atlas page, with one blend, go out in one draw
// call; the renderer survives pictures dropped from the cache and a lost GL context.

#include "GlTestFixture.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"

using namespace engine;
using namespace render_test;

namespace {

class Batching : public GlTest {
protected:
    // The picture itself is thrown away. The drawing has to come first, because the renderer's
    // counter tells only of its latest frame.
    int drawCallsFor(const Node& root) {
        render(root);
        return Engine::current().renderer().drawCallsLastFrame();
    }
};

TEST_F(Batching, DrawCallsFollowRunsOfTextureAndBlend) {
    const struct {
        const char* what;
        std::vector<const char*> pictures;
        int expectedCalls;
    } cases[] = {
        {"nothing", {}, 0},
        {"one sprite", {"red.png"}, 1},
        {"twenty sprites of one picture", std::vector<const char*>(20, "red.png"), 1},
        {"two pictures of one page", {"red.png", "red.png", "green.png", "green.png"}, 1},
        {"alternating pictures of one page", {"red.png", "green.png", "red.png", "green.png"}, 1},
        {"missing pictures draw nothing and do not split a run", {"red.png", "missing.png", "red.png"}, 1},
    };
    for (const auto& c : cases) {
        auto root = Node::create();
        // Twenty sprites two units apart run from x = 8 to x = 46, so even the longest row stays
        // on the 64-unit-wide target and overlaps rather than being spread out.
        float x = 8;
        for (const char* picture : c.pictures) {
            Sprite* s = root->addChild(Sprite::create(picture));
            s->setPosition(x, 24);
            x += 2;
        }
        EXPECT_EQ(drawCallsFor(*root), c.expectedCalls) << c.what;
    }
}

TEST_F(Batching, ADifferentBlendStartsANewDrawCall) {
    // Quads are put in the queue by hand here, so the blend can change while the atlas page stays
    // the same.
    Texture* red = Engine::current().textures().get("red.png");
    RenderQueue queue;
    Quad q;
    q.texture = red;
    q.corners[0] = {0, 0};
    q.corners[1] = {4, 0};
    q.corners[2] = {0, 4};
    q.corners[3] = {4, 4};
    // v runs against y: the bottom corners (y = 0) take v = 1 and the top ones (y = 4) v = 0,
    // which keeps the picture upright.
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {0, 0};
    q.uv[3] = {1, 0};
    // The calls add up as follows: two quads in the starting blend make the first, the additive
    // quad and the two untextured ones the second, and the last quad the third. A split at the
    // null texture would give more than 3.
    queue.add(q);
    queue.add(q);
    q.blendDestination = 1;  // additive
    queue.add(q);
    q.texture = nullptr;  // solid colour: the page's white square, in the same call
    queue.add(q);
    queue.add(q);
    q.blendDestination = 0x0303;  // back to "over"
    queue.add(q);
    std::vector<uint8_t> pixels;
    // Stops the test on failure, since the count below would then not belong to this queue.
    ASSERT_TRUE(Engine::current().renderer().drawOffscreen(queue, Size(64, 48), 64, 48, pixels));
    EXPECT_EQ(Engine::current().renderer().drawCallsLastFrame(), 3);
}

TEST_F(Batching, APictureDroppedFromTheCacheIsLoadedAgainWhenShown) {
    auto root = Node::create();
    Sprite* sprite = root->addChild(Sprite::create("red.png"));
    sprite->setPosition(20, 10);
    ASSERT_EQ(render(*root).atDesign(20, 10), kRed);

    // Nobody shows green.png: emptying the cache drops it and frees its GL texture.
    {
        // The inner block matters: the holder owns the sprite, and both are gone at the closing
        // brace, before the cache is emptied. Drawing once first makes sure green.png has really
        // been in use.
        auto other = Sprite::create("green.png");
        auto holder = Node::create();
        holder->addChild(std::move(other));
        render(*holder);
    }
    Engine::current().textures().removeAll();
    EXPECT_EQ(render(*root).atDesign(20, 10), kRed) << "a picture still shown stays";

    auto again = Node::create();
    // A new sprite asks for green.png by name after the drop, so green here means it was loaded
    // and uploaded a second time.
    Sprite* green = again->addChild(Sprite::create("green.png"));
    green->setPosition(20, 10);
    EXPECT_EQ(render(*again).atDesign(20, 10), kGreen);
}

TEST_F(Batching, AfterTheContextIsMadeAgainEverythingIsUploadedAgain) {
    auto root = Node::create();
    Sprite* sprite = root->addChild(Sprite::create("quadrants.png"));
    sprite->setPosition(32, 24);
    ASSERT_EQ(render(*root).atDesign(29, 26), kRed);
    // The GL context stays current; only the renderer is told to count its GL objects as gone.
    Engine::current().renderer().invalidateGLState();
    // One picture serves both checks. The 8 x 8 sprite is centred on (32, 24), so (29, 26) lies in
    // its top-left quarter and (34, 21) in its bottom-right.
    const Image image = render(*root);
    EXPECT_EQ(image.atDesign(29, 26), kRed);
    EXPECT_EQ(image.atDesign(34, 21), kWhite);
}

}  // namespace

namespace {

// Needs no GL: the clips are worked out while quads are queued, and nothing is drawn.
TEST(RenderQueueClip, NestedClipsIntersectAndEndWithTheirPop) {
    RenderQueue queue;
    Quad q;
    queue.add(q);
    queue.pushClip({0, 0, 100, 100});
    queue.add(q);
    // Spans x 50 to 150 and y -20 to 80. Cut by the outer 0 to 100 on both axes, that leaves x 50
    // to 100 and y 0 to 80, the Rect(50, 0, 50, 80) expected below.
    queue.pushClip({50, -20, 100, 100});
    queue.add(q);
    queue.popClip();
    queue.add(q);
    queue.popClip();
    queue.add(q);
    const auto& quads = queue.quads();
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_FALSE(quads[0].clipped);
    EXPECT_EQ(quads[1].clip, Rect(0, 0, 100, 100));
    EXPECT_EQ(quads[2].clip, Rect(50, 0, 50, 80));
    // The inner pop brings back the outer clip whole, not the narrowed one.
    EXPECT_EQ(quads[3].clip, Rect(0, 0, 100, 100));
    EXPECT_FALSE(quads[4].clipped);
}

}  // namespace
