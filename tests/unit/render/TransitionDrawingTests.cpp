// What the player sees while one screen gives way to another.

#include "GlTestFixture.h"
#include "host/Director.h"
#include "nodes/Layer.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"

using namespace engine;
using namespace render_test;

namespace {

class TransitionDrawing : public GlTest {
protected:
    // A scene covered by one picture stretched over the whole 1024 x 768 window.
    static std::unique_ptr<Scene> filledWith(const char* picture, float sx, float sy) {
        auto scene = Scene::create();
        Sprite* s = scene->addChild(Sprite::create(picture));
        s->setAnchorPoint({0, 0});
        s->setScale(sx, sy);
        return scene;
    }
    static std::unique_ptr<Scene> white() { return filledWith("white.png", 16, 16); }  // 64 x 48
    static std::unique_ptr<Scene> red() { return filledWith("red.png", 64, 96); }      // 16 x 8

    // The window drawn onto 64 x 48 pixels: 16 design units a pixel.
    Image frame() {
        RenderQueue queue;
        director().buildRenderQueue(queue);
        Image image{64, 48, {}};
        EXPECT_TRUE(Engine::current().renderer().drawOffscreen(queue, director().winSize(), 64, 48, image.rgba));
        return image;
    }

    float progress() const {
        auto* t = dynamic_cast<TransitionScene*>(const_cast<TransitionDrawing*>(this)->director().runningScene());
        return t ? t->progress() : -1;
    }
};

TEST_F(TransitionDrawing, ProgressInOutRevealsTheIncomingSceneFromTheCentre) {
    runScene(white());
    director().replaceSceneWithProgressInOut(red(), 1.0f);
    step();
    stepSeconds(0.5);
    const float p = progress();
    ASSERT_NEAR(p, 0.5f, 0.05f) << "halfway through";
    const Image image = frame();
    // At one half the revealed rectangle spans the middle half of each axis: x 16..48, y 12..36.
    EXPECT_EQ(image.atDesign(32, 24), kRed);
    EXPECT_EQ(image.atDesign(18, 14), kRed);
    EXPECT_EQ(image.atDesign(45, 33), kRed);
    EXPECT_EQ(image.atDesign(2, 2), kWhite) << "the outgoing scene still shows at the edges";
    EXPECT_EQ(image.atDesign(10, 24), kWhite);
    EXPECT_EQ(image.atDesign(32, 40), kWhite);

    stepSeconds(0.6);
    EXPECT_EQ(frame().atDesign(2, 2), kRed) << "once done, only the new scene shows";
}

TEST_F(TransitionDrawing, FadeGoesThroughBlack) {
    runScene(white());
    director().replaceSceneWithFade(red(), 1.0f);
    step();
    stepSeconds(0.25);
    float p = progress();
    ASSERT_GT(p, 0.1f);
    ASSERT_LT(p, 0.4f);
    // The outgoing scene darkens over the first half...
    const int grey = int(255 * (1 - p * 2) + 0.5f);
    EXPECT_TRUE(near(frame().atDesign(32, 24), {grey, grey, grey, 255}, 3)) << "at " << p;

    stepSeconds(0.5);
    p = progress();
    ASSERT_GT(p, 0.6f);
    // ...and the incoming one brightens from black over the second.
    const int red = int(255 * (1 - (1 - p) * 2) + 0.5f);
    EXPECT_TRUE(near(frame().atDesign(32, 24), {red, 0, 0, 255}, 3)) << "at " << p;
}

}  // namespace
