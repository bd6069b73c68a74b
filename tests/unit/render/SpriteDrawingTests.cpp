// What a sprite looks like on screen: where its box says, how opaque, which
// way round, and in front of or behind its siblings.

#include "GlTestFixture.h"
#include "nodes/Layer.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"

using namespace engine;
using namespace render_test;

namespace {

class SpriteDrawing : public GlTest {};

TEST_F(SpriteDrawing, SpritePixelsFillExactlyItsBoundingBox) {
    auto root = Node::create();
    Sprite* sprite = root->addChild(Sprite::create("red.png"));
    sprite->setPosition(20, 10);  // anchor in the middle: box (12, 6) .. (28, 14)
    ASSERT_EQ(sprite->boundingBox(), Rect(12, 6, 16, 8));

    const Image image = render(*root);
    // The box is half-open: x 12 to 27 and y 6 to 13 are red, while 28 and 14, its far edges, are
    // already outside.
    const struct {
        int x, y;
        Rgba expected;
    } cases[] = {
        {12, 6, kRed},    {27, 6, kRed},    {12, 13, kRed},  {27, 13, kRed},   {20, 10, kRed},
        {11, 10, kClear}, {28, 10, kClear}, {20, 5, kClear}, {20, 14, kClear},
    };
    for (const auto& c : cases) EXPECT_EQ(image.atDesign(c.x, c.y), c.expected) << "at " << c.x << ", " << c.y;
}

TEST_F(SpriteDrawing, DesignUnitsStretchExactlyOverTheTarget) {
    // The whole 1024 x 768 window onto a 64 x 48 frame: 16 design units a pixel.
    auto root = Node::create();
    Sprite* sprite = root->addChild(Sprite::create("red.png"));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(32, 48);  // 512 x 384 design units: the bottom-left quarter
    // The queue is filled by hand and handed to drawFrame, so what is read back below is the
    // screen's own frame.
    RenderQueue queue;
    root->visit(queue, Affine::identity(), 1);

    Renderer& renderer = Engine::current().renderer();
    // GL calls act on the current context, so it has to be current before drawFrame and the
    // read-back.
    ASSERT_TRUE(context()->makeCurrent());
    renderer.drawFrame(queue, Size(1024, 768), 64, 48);
    Image screen{64, 48, {}};
    ASSERT_TRUE(context()->readPixels(screen.rgba));

    EXPECT_EQ(screen.atDesign(0, 0), kRed);
    // 512 / 16 = 32 and 384 / 16 = 24, so (31, 23) is the last red pixel; one step right or up is
    // background.
    EXPECT_EQ(screen.atDesign(31, 23), kRed);
    EXPECT_EQ(screen.atDesign(32, 23), (Rgba{0, 0, 0, 255})) << "the screen is cleared to opaque black";
    EXPECT_EQ(screen.atDesign(31, 24), (Rgba{0, 0, 0, 255}));
}

TEST_F(SpriteDrawing, OpacityBlendsOverWhatIsBehind) {
    // Red at 128 of 255 over white keeps red at 255 and leaves green and blue at 255 x (1 - 128 /
    // 255) = 127.
    const struct {
        uint8_t opacity;
        Rgba expected;
    } cases[] = {{255, kRed}, {128, {255, 127, 127, 255}}, {0, kWhite}};
    for (const auto& c : cases) {
        auto root = Node::create();
        Sprite* back = root->addChild(Sprite::create("white.png"));
        back->setAnchorPoint({0, 0});
        Sprite* front = root->addChild(Sprite::create("red.png"));
        front->setPosition(20, 10);
        front->setOpacity(c.opacity);
        EXPECT_TRUE(near(render(*root).atDesign(20, 10), c.expected)) << "opacity " << int(c.opacity);
    }
}

TEST_F(SpriteDrawing, MirroringSwapsThePictureAroundItsCentre) {
    // quadrants.png: red top-left, green top-right, blue bottom-left, white bottom-right.
    const struct {
        bool flipX, flipY;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    for (const auto& c : cases) {
        auto root = Node::create();
        Sprite* sprite = root->addChild(Sprite::create("quadrants.png"));
        sprite->setPosition(32, 24);  // box (28, 20) .. (36, 28)
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        const Image image = render(*root);
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        // y grows upward, so 26 is in the top half. The quadrants are 4 x 4 and meet at (32, 24);
        // each probe lies at least a pixel inside its own, clear of the edges.
        EXPECT_EQ(image.atDesign(29, 26), c.topLeft);
        EXPECT_EQ(image.atDesign(34, 26), c.topRight);
        EXPECT_EQ(image.atDesign(29, 21), c.bottomLeft);
        EXPECT_EQ(image.atDesign(34, 21), c.bottomRight);
    }
}

TEST_F(SpriteDrawing, HigherZIsDrawnInFrontAndTiesKeepTheOrderOfAdding) {
    // Builds a fresh scene with both sprites on the same spot and returns the colour that wins
    // there.
    auto drawnOnTop = [&](int redZ, int greenZ, bool redFirst) {
        auto root = Node::create();
        auto add = [&](const char* picture, int z) {
            Sprite* s = root->addChild(Sprite::create(picture), z);
            s->setPosition(20, 10);
        };
        if (redFirst) {
            add("red.png", redZ);
            add("green.png", greenZ);
        } else {
            add("green.png", greenZ);
            add("red.png", redZ);
        }
        return render(*root).atDesign(20, 10);
    };
    EXPECT_EQ(drawnOnTop(1, 0, true), kRed) << "red has the higher z although added first";
    EXPECT_EQ(drawnOnTop(0, 1, true), kGreen);
    // Red is added last here, so it would win on order alone; only its lower z puts it behind.
    EXPECT_EQ(drawnOnTop(-1, 0, false), kGreen) << "negative z goes behind";
    EXPECT_EQ(drawnOnTop(0, 0, true), kGreen) << "equal z: the one added last is in front";
    EXPECT_EQ(drawnOnTop(0, 0, false), kRed);
}

TEST_F(SpriteDrawing, ChildrenFollowTheirParentsTransform) {
    // A 16 x 8 bar turned a quarter clockwise stands 8 wide and 16 high; the
    // parent's offset and scale carry over to it.
    auto root = Node::create();
    Node* parent = root->addChild(Node::create());
    parent->setPosition(10, 4);
    parent->setScale(2);
    Sprite* bar = parent->addChild(Sprite::create("quadrants.png"));
    // 10 + 2 x 8 = 26 and 4 + 2 x 8 = 20: the parent's scale applies to the child's offset too,
    // not just to its size.
    bar->setPosition(8, 8);  // world centre (26, 20), 16 x 16 after the parent's scale
    bar->setRotation(90);
    const Image image = render(*root);
    // Clockwise quarter turn: the top-left (red) quadrant ends up top-right.
    EXPECT_EQ(image.atDesign(30, 24), kRed);
    // The other quadrants turn the same way: bottom-left to top-left, top-right to bottom-right,
    // bottom-right to bottom-left.
    EXPECT_EQ(image.atDesign(21, 24), kBlue);
    EXPECT_EQ(image.atDesign(30, 15), kGreen);
    EXPECT_EQ(image.atDesign(21, 15), kWhite);
    // The turned square spans x 18 to 34, so these two probes lie just beyond its sides.
    EXPECT_EQ(image.atDesign(17, 20), kClear);
    EXPECT_EQ(image.atDesign(35, 20), kClear);
}

TEST_F(SpriteDrawing, SkewSlantsTheQuad) {
    // skewX 45: x shifts by the height above the anchor, so the top edge leans right.
    auto root = Node::create();
    Sprite* sprite = root->addChild(Sprite::create("red.png"));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(8, 8);
    sprite->setSkewX(45);
    const Image image = render(*root);
    EXPECT_EQ(image.atDesign(9, 8), kRed) << "the bottom row starts at the anchor";
    // The pixel centre at y 15.5 is 7.5 above the anchor and tan 45 is 1, so this row runs from x
    // 15.5 to 31.5. Pixels 16 and 30 are therefore inside it and 9 is well outside.
    EXPECT_EQ(image.atDesign(9, 15), kClear) << "the top row has moved right by 7";
    EXPECT_EQ(image.atDesign(16, 15), kRed);
    EXPECT_EQ(image.atDesign(30, 15), kRed);
}

TEST_F(SpriteDrawing, InvisibleAndMissingPicturesDrawNothing) {
    auto root = Node::create();
    Sprite* hidden = root->addChild(Sprite::create("red.png"));
    hidden->setPosition(20, 10);
    hidden->setVisible(false);
    // An unknown picture still yields a sprite that can be added and placed; it just draws
    // nothing. It stands apart from the hidden one so each is checked on its own.
    Sprite* missing = root->addChild(Sprite::create("no such picture.png"));
    missing->setPosition(40, 10);
    const Image image = render(*root);
    EXPECT_EQ(image.atDesign(20, 10), kClear);
    EXPECT_EQ(image.atDesign(40, 10), kClear);
}

}  // namespace
