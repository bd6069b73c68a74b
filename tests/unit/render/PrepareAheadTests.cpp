// A screen named before it is asked for (the play button's wait, a chosen
// entry's) has its pictures decoded and on the GPU by the time it shows,
// while the running screen plays on; naming it leaves nothing to see or hear.
// A screen asked for with a fade is made ready during the fade's first half,
// which shows only the screen going out; the outgoing screen's pages go
// once the transition is over.

#include <algorithm>

#include "GlTestFixture.h"
#include "audio/Audio.h"
#include "core/Log.h"
#include "core/Random.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"

using namespace engine;
using namespace render_test;

namespace {

class PrepareAhead : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        for (int i = 0; i < kPictures; ++i) writePicture(name(i), 300, 200);
    }
    static constexpr int kPictures = 6;
    static std::string name(int i) { return "next" + std::to_string(i) + ".png"; }

    // The next screen: six pictures, and a build that is heard and seen.
    static std::unique_ptr<Scene> nextScreen() {
        auto scene = Scene::create();
        for (int i = 0; i < kPictures; ++i) scene->addChild(Sprite::create(name(i)))->setPosition(32, 24);
        engine::audio().playEffect("built.mp3");
        log("next screen built, %u", unsigned(engine::arc4random() % 100));
        return scene;
    }

    Scene* runFirstScreen() {
        auto first = Scene::create();
        first->addChild(Sprite::create("red.png"))->setPosition(32, 24);
        Scene* raw = runScene(std::move(first));
        render(*raw);
        return raw;
    }

    // Frames of the running screen, drawn; each waits for the pages being
    // put together, so what is ready does not depend on the machine's load.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            cache().waitForAssembly();
            step();
            render(*director().runningScene());
        }
    }

    TextureCache& cache() { return Engine::current().textures(); }

    // A screen whose sprite shows red and swaps in green by name as it plays.
    Sprite* runCyclingScreen() {
        auto first = Scene::create();
        Sprite* cycling = first->addChild(Sprite::create("red.png"));
        cycling->setPosition(32, 24);
        cycling->mayShow({"green.png"});
        render(*runScene(std::move(first)));
        play(2);
        cycling->setPicture("green.png");
        play(1);
        cycling->setPicture("red.png");
        play(1);
        return cycling;
    }
};

TEST_F(PrepareAhead, NamingTheNextScreenIsNeitherSeenNorHeardAndDrawsNoRandomNumber) {
    runFirstScreen();
    events().clear();
    seedRandom(5);
    director().prepareNext(&PrepareAhead::nextScreen);
    const uint32_t drawn = engine::arc4random();
    seedRandom(5);
    EXPECT_EQ(drawn, engine::arc4random()) << "the random numbers go on as if nothing was built";
    EXPECT_TRUE(events().events.empty()) << events().events.size() << " events, the first: " << events().events[0].kind;
    EXPECT_TRUE(audio().effectsPlayed().empty());
}

TEST_F(PrepareAhead, AScreenNamedAheadIsOnTheGpuBeforeItIsAskedFor) {
    runFirstScreen();
    director().prepareNext(&PrepareAhead::nextScreen);
    play(40);  // the play button's wait, shorter
    const long decoded = cache().picturesDecoded();
    director().replaceScene(nextScreen());
    step();
    EXPECT_EQ(cache().picturesDecoded(), decoded) << "decoded when asked for";
    const Image image = render(*director().runningScene());
    EXPECT_EQ(cache().picturesWaitedFor(), 0) << "its first frame waited for pictures";
    EXPECT_EQ(cache().picturesDecoded(), decoded) << "decoded when it showed";
    EXPECT_TRUE(near(image.atDesign(32, 24), {128, 128, 128, 255}));
}

TEST_F(PrepareAhead, AScreenAskedForWithAFadeIsReadyAtTheFadesMiddle) {
    runFirstScreen();
    director().replaceSceneWithFade(nextScreen(), 1.0f);
    play(31);  // the first half shows the screen going out
    EXPECT_EQ(cache().picturesWaitedFor(), 0) << "the fade's middle waited for pictures";
    for (int i = 0; i < kPictures; ++i) {
        const Texture* t = cache().get(name(i));
        ASSERT_NE(t->page, nullptr) << name(i);
        EXPECT_TRUE(t->uploaded) << name(i);
    }
}

TEST_F(PrepareAhead, AScreenShownBeforeItsPicturesAreUpWaitsForThemAndSaysSo) {
    // A page larger than a frame takes up.
    writePicture("large.png", 2040, 2040);
    runFirstScreen();
    auto next = Scene::create();
    Sprite* large = next->addChild(Sprite::create("large.png"));
    large->setAnchorPoint({0, 0});
    large->setScale(64.0f / 2040, 48.0f / 2040);
    director().replaceScene(std::move(next));
    step();
    const Image image = render(*director().runningScene());
    EXPECT_EQ(cache().picturesWaitedFor(), 1);
    EXPECT_TRUE(near(image.atDesign(32, 24), {128, 128, 128, 255})) << "drawn all the same";
}

TEST_F(PrepareAhead, TheOutgoingScreenSwapsInItsOwnPicturesWhileTheIncomingOnesGoUp) {
    // The outgoing screen cycles its pictures by name (the pool's water, the
    // garden's background) and goes on drawing its own while the incoming
    // screen's page goes up, even one it shares with the incoming screen.
    writePicture("big.png", 1500, 1200);
    Sprite* cycling = runCyclingScreen();
    auto next = Scene::create();
    next->addChild(Sprite::create("big.png"))->setScale(0.01f);
    next->addChild(Sprite::create("green.png"))->setScale(0.01f);
    director().replaceSceneWithFade(std::move(next), 1.0f);
    cache().waitForAssembly();
    step();
    render(*director().runningScene());
    cycling->setPicture("green.png");
    cache().waitForAssembly();
    step();
    ASSERT_TRUE(cycling->texture()->page && cycling->texture()->page->pending) << "the twin's page is up already";
    const Image image = render(*director().runningScene());
    EXPECT_EQ(cache().picturesWaitedFor(), 0) << "the outgoing screen waited for the incoming screen's page";
    EXPECT_TRUE(near(image.atDesign(32, 24), kGreen, 40)) << "the picture shown by name";
}

TEST_F(PrepareAhead, WhatTheOutgoingScreenAskedForAsItPlayedIsNotOnTheIncomingScreensPages) {
    runCyclingScreen();
    director().replaceSceneWithFade(nextScreen(), 1.0f);
    step();
    int placed = 0;
    for (const auto& page : cache().pages())
        placed += int(std::count_if(page->members.begin(), page->members.end(),
                                    [](const Texture* t) { return t->name == "green.png"; }));
    EXPECT_EQ(placed, 1) << "the incoming screen, which does not show it, carries it too";
}

TEST_F(PrepareAhead, TheOutgoingScreensPagesGoOnceItsTransitionEnds) {
    Scene* first = runFirstScreen();
    const Texture* red = static_cast<const Sprite*>(first->children().front())->texture();
    ASSERT_NE(red->page, nullptr);
    director().replaceSceneWithFade(nextScreen(), 1.0f);
    play(30);
    EXPECT_NE(red->page, nullptr) << "still shown in the fade's first half";
    play(40);
    EXPECT_EQ(red->page, nullptr) << "its page is kept after the fade";
}

}  // namespace

namespace {

// Screens one after another, each of one picture: the textures a screen gone
// leaves serve the next screens' pages of just their size, never a smaller
// page (which would grow to the texture's size and hold memory it does not need).
class TextureReuse : public PrepareAhead {
protected:
    static std::unique_ptr<Scene> screenOf(const char* picture) {
        auto scene = Scene::create();
        scene->addChild(Sprite::create(picture))->setPosition(32, 24);
        return scene;
    }
    void show(const char* picture) {
        director().replaceScene(screenOf(picture));
        play(4);
    }
    const AtlasPage* pageOf(const char* picture) { return cache().find(picture)->page; }
    long texturesMade() { return Engine::current().renderer().textureBytes().made; }
};

TEST_F(TextureReuse, ATextureOfAScreenGoneServesOnlyAPageOfItsSize) {
    writePicture("large.png", 1500, 1500);   // a 2048 x 2048 page
    writePicture("large2.png", 1400, 1600);  // another
    writePicture("smaller.png", 900, 900);   // a 1024 x 1024 page
    render(*runScene(screenOf("large.png")));
    show("red.png");
    show("smaller.png");
    ASSERT_NE(pageOf("smaller.png"), nullptr);
    EXPECT_EQ(pageOf("smaller.png")->width, 1024) << "took the large page's texture and its size";
    EXPECT_EQ(pageOf("smaller.png")->height, 1024);

    show("large.png");
    show("red.png");
    const long made = texturesMade();
    show("large2.png");
    EXPECT_EQ(texturesMade(), made) << "the large page's texture, kept, serves the next page of its size";
    EXPECT_EQ(pageOf("large2.png")->width, 2048);
    EXPECT_TRUE(near(render(*director().runningScene()).atDesign(32, 24), {128, 128, 128, 255}));
}

}  // namespace
