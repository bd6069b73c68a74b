// The sliding row of the chooser: page arithmetic, snapping, the full-size
// centre entry, and the menu's rule for when a release starts an entry.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "OrbScrollingMenuNew.h"
#include "PagedScrollLayer.h"

using namespace engine;

namespace {

constexpr float kCentreY = 384;

class PagedScrollLayerTest : public EngineTest {
protected:
    // A running scene holding a row of `count` entries over the whole screen;
    // each entry records its activation in `activated`.
    PagedScrollLayer* start(int count = 4) {
        auto scene = Scene::create();
        auto layer = Layer::create();
        auto pager = PagedScrollLayer::create(makeEntries(count), Rect(0, 0, 1024, 768));
        pager_ = layer->addChild(std::move(pager));
        parent_ = scene->addChild(std::move(layer));
        runScene(std::move(scene));
        return pager_;
    }

    std::vector<std::unique_ptr<MenuItem>> makeEntries(int count) {
        std::vector<std::unique_ptr<MenuItem>> items;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "level-%d.png", i % 4 + 1);
            items.push_back(MenuItemImage::create(name, name, [this, i](Node*) { activated.push_back(i); }));
        }
        return items;
    }

    // Lets the fly-in finish, then rests on `page`.
    void restOnPage(int page) {
        stepSeconds(PagedScrollLayer::kFlyInSeconds);
        if (page != 1) {
            pager_->moveToPage(page);
            stepSeconds(PagedScrollLayer::kSnapSeconds);
        }
    }

    // Down at `from`, one move a frame to `to`, up at `to`, then the snap.
    void swipe(float from, float to, int frames = 10) {
        touchDown({from, kCentreY});
        for (int i = 1; i <= frames; ++i) {
            step();
            touchMove({from + (to - from) * float(i) / float(frames), kCentreY});
        }
        touchUp({to, kCentreY});
        stepSeconds(PagedScrollLayer::kSnapSeconds);
    }

    float scaleOf(int entry) const { return pager_->entry(entry)->scale(); }

    std::vector<int> activated;
    PagedScrollLayer* pager_ = nullptr;
    Node* parent_ = nullptr;
};

TEST_F(PagedScrollLayerTest, EntriesSitOneHalfPageApartAndEachPageCentresItsEntry) {
    PagedScrollLayer* pager = start();
    EXPECT_EQ(pager->pageWidth(), 1324);
    EXPECT_EQ(pager->pageCount(), 4);
    EXPECT_EQ(pager->currentPage(), 1);
    restOnPage(1);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(pager->entry(page - 1)->position(), Vec2(662.0f * float(page - 1), 0));
        pager->moveToPage(page);
        stepSeconds(PagedScrollLayer::kSnapSeconds);
        EXPECT_EQ(pager->position(), Vec2(-662.0f * float(page - 1), 0));
        // The entry of the page rests at the centre of the screen, at full size; all others at 80 %.
        EXPECT_EQ(pager->entry(page - 1)->convertToWorldSpace(pager->entry(page - 1)->anchorPointInPoints()),
                  Vec2(512, 384));
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(scaleOf(i), i == page - 1 ? 1.0f : 0.8f) << "entry " << i;
    }
}

// The arithmetic is in whole units: the page width and every halving truncate.
TEST_F(PagedScrollLayerTest, PageArithmeticTruncatesAtOtherWindowWidths) {
    struct Case {
        float width;
        int pageWidth;  // integer part of W + 300 W / 1024
        float page2, page3;
        float entry1;
    };
    const Case cases[] = {
        {1024, 1324, -662, -1324, 662},
        {1005, 1299, -649, -1299, 649},  // odd page width: halves truncate
        {2048, 2648, -1324, -2648, 1324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        director().setDesignResolution({c.width, 768}, ResolutionPolicy::ExactFit);
        auto pager = PagedScrollLayer::create(makeEntries(3), Rect(0, 0, c.width, 768));
        EXPECT_EQ(pager->pageWidth(), c.pageWidth);
        EXPECT_EQ(pager->positionOfPage(1), Vec2(0, 0));
        EXPECT_EQ(pager->positionOfPage(2), Vec2(c.page2, 0));
        EXPECT_EQ(pager->positionOfPage(3), Vec2(c.page3, 0));
        EXPECT_EQ(pager->entry(1)->position(), Vec2(c.entry1, 0));
    }
}

TEST_F(PagedScrollLayerTest, ReleaseTurnsThePageOnlyPastASixthOfThePageWidth) {
    struct Case {
        const char* what;
        int page;
        float from, to;
        int pageAfter;
    };
    const Case cases[] = {
        {"left swipe of exactly 220 keeps the page", 1, 900, 680, 1},
        {"left swipe of 221 turns to the next page", 1, 900, 679, 2},
        {"right swipe of exactly 220 keeps the page", 2, 100, 320, 2},
        {"right swipe of 221 turns to the previous page", 2, 100, 321, 1},
        {"left swipe on the last page snaps back", 4, 1000, 20, 4},
        {"right swipe on the first page snaps back", 1, 20, 1000, 1},
        {"short drag snaps back", 3, 900, 800, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        restOnPage(c.page);
        swipe(c.from, c.to);
        EXPECT_EQ(pager_->currentPage(), c.pageAfter);
        EXPECT_EQ(pager_->position(), pager_->positionOfPage(c.pageAfter));
        EXPECT_EQ(pager_->touchState(), PagedScrollLayer::Released);
        EXPECT_TRUE(activated.empty());
        director().replaceScene(Scene::create());
        step();
    }
}

TEST_F(PagedScrollLayerTest, TheRowFollowsTheFingerWithEveryEntryAtEightyPercent) {
    start();
    restOnPage(2);
    touchDown({900, 700});
    touchMove({950, 700});
    step();
    EXPECT_EQ(pager_->touchState(), PagedScrollLayer::Dragging);
    EXPECT_EQ(pager_->position(), Vec2(-662 + 50, 0));
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(scaleOf(i), 0.8f) << "entry " << i;

    // While snapping back, still all at 80 %; at rest the centre one is full size again.
    touchUp({950, 700});
    step(9);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(scaleOf(i), 0.8f) << "entry " << i;
    step(9);
    EXPECT_FLOAT_EQ(scaleOf(1), 1.0f);
}

TEST_F(PagedScrollLayerTest, ATouchBeginningOutsideTheTouchRectangleDoesNotDrag) {
    auto scene = Scene::create();
    auto pager = PagedScrollLayer::create(makeEntries(4), Rect(0, 0, 1024, 300));
    pager_ = scene->addChild(std::move(pager));
    runScene(std::move(scene));
    restOnPage(1);
    touchDown({900, 700});
    touchMove({100, 700});
    step();
    EXPECT_EQ(pager_->touchState(), PagedScrollLayer::Idle);
    EXPECT_EQ(pager_->position(), Vec2(0, 0));
    touchUp({100, 700});
    step(20);
    EXPECT_EQ(pager_->currentPage(), 1);
    EXPECT_EQ(pager_->touchState(), PagedScrollLayer::Released);
}

TEST_F(PagedScrollLayerTest, TheRowFliesInFromFarLeftWithTheCurrentEntryAlreadyFullSize) {
    auto loose = PagedScrollLayer::create(makeEntries(4), Rect(0, 0, 1024, 768));
    EXPECT_EQ(loose->menu()->position(), Vec2(-10000, 384));

    PagedScrollLayer* pager = start();  // 1 frame
    step(119);                          // 2.0 s, halfway
    EXPECT_NEAR(pager->menu()->positionX(), -10000 + 10512 * 0.5f, 0.01f);
    // The size test ignores the menu's offset, so entry 0 counts as centred.
    EXPECT_FLOAT_EQ(scaleOf(0), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf(1), 0.8f);
    step(120);
    EXPECT_EQ(pager->menu()->position(), Vec2(512, 384));
}

TEST_F(PagedScrollLayerTest, TakesTouchesOnlyInTheRunningSceneAheadOfTheMenuWithoutSwallowing) {
    auto loose = PagedScrollLayer::create(makeEntries(4), Rect(0, 0, 1024, 768));
    EXPECT_FALSE(engine().touches().isRegistered(loose.get()));

    PagedScrollLayer* pager = start();
    EXPECT_TRUE(engine().touches().isRegistered(pager));
    restOnPage(1);
    // A finger on the centred entry reaches the row first and the menu as well.
    touchDown({512, kCentreY});
    EXPECT_EQ(pager->touchState(), PagedScrollLayer::Dragging);
    EXPECT_EQ(pager->menu()->state(), Menu::State::Tracking);
    touchUp({512, kCentreY});

    pager->removeFromParent();
    step();
    EXPECT_FALSE(engine().touches().isRegistered(pager));
}

// The screen under the row (an all-at-once layer, like the chooser with its
// back button) still gets every touch but those that begin on an entry.
TEST_F(PagedScrollLayerTest, OnlyTouchesOnAnEntryAreKeptFromTheScreenBelow) {
    struct Screen : Layer {
        int began = 0;
        void touchesBegan(const TouchSet&) override { ++began; }
    };
    auto scene = Scene::create();
    auto screen = std::make_unique<Screen>();
    screen->setTouchEnabled(true);
    Screen* below = scene->addChild(std::move(screen));
    pager_ = below->addChild(PagedScrollLayer::create(makeEntries(4), Rect(0, 0, 1024, 768)));
    runScene(std::move(scene));
    restOnPage(1);

    tap({512, kCentreY});  // on the centred entry: the menu swallows it
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(activated, std::vector<int>{0});
    tap({75, 700});  // off the entries: the row sees it and lets it through
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(pager_->touchState(), PagedScrollLayer::Released);
}

TEST_F(PagedScrollLayerTest, MoreEntriesThanTheRowHoldsAreRefused) {
    EXPECT_EQ(PagedScrollLayer::create(makeEntries(101), Rect(0, 0, 1024, 768)), nullptr);
    ASSERT_EQ(events().logLines().size(), 1u);
    EXPECT_NE(events().logLines()[0].find("101"), std::string::npos);

    auto full = PagedScrollLayer::create(makeEntries(100), Rect(0, 0, 1024, 768));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->pageCount(), 100);
    EXPECT_EQ(full->entry(99)->position(), Vec2(662.0f * 99, 0));
    EXPECT_EQ(full->entry(100), nullptr);
}

// --- The menu's release rule ----------------------------------------------------

TEST_F(PagedScrollLayerTest, AReleaseActivatesOnlyATapNearTheMiddle) {
    struct Case {
        const char* what;
        float down;
        std::vector<float> moves;
        float up;
        int activated;  // entry index, -1 for none
    };
    const Case cases[] = {
        {"tap on the centred entry", 512, {}, 512, 0},
        {"tap on the centred entry left of the band", 250, {}, 250, -1},
        {"tap on the visible edge of the next entry", 1000, {}, 1000, -1},
        {"drag right by 14", 512, {520, 526}, 526, 0},
        {"drag right by 28", 512, {520, 540}, 540, -1},
        {"drag left by 14", 512, {505, 498}, 498, 0},
        {"drag left by 16", 512, {505, 496}, 496, -1},
        {"drag right and back, lifted just past the start", 512, {600, 520}, 520, 0},
        {"drag lifted just past the band edge", 705, {708, 713}, 713, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        activated.clear();
        start();
        restOnPage(1);
        touchDown({c.down, kCentreY});
        for (float x : c.moves) {
            step();
            touchMove({x, kCentreY});
        }
        touchUp({c.up, kCentreY});
        step();
        EXPECT_EQ(activated, c.activated < 0 ? std::vector<int>{} : std::vector<int>{c.activated});
        EXPECT_EQ(pager_->menu()->state(), Menu::State::Waiting);
        EXPECT_FALSE(pager_->entry(0)->isSelected());
        director().replaceScene(Scene::create());
        step();
    }
}

// The last-move x survives from one touch to the next: a tap exactly where the
// previous drag last moved skips the band test, even on a neighbouring entry.
TEST_F(PagedScrollLayerTest, ATapWhereTheLastDragEndedSkipsTheBandTest) {
    start();
    restOnPage(1);
    swipe(700, 1000, 3);  // starts on entry 0, ends far off: nothing, the row snaps back
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(pager_->menu()->lastMoveX(), 1000.0f);

    tap({1000, kCentreY});
    EXPECT_EQ(activated, std::vector<int>{1});
    tap({1001, kCentreY});
    EXPECT_EQ(activated, std::vector<int>{1});
}

// An entry taken out of the menu while the finger is on it is forgotten: the
// release neither activates it nor touches the freed entry.
TEST_F(PagedScrollLayerTest, AnEntryRemovedUnderTheFingerIsForgotten) {
    enum class Then { Move, Release, Cancel };
    for (Then then : {Then::Move, Then::Release, Then::Cancel}) {
        SCOPED_TRACE(int(then));
        activated.clear();
        auto scene = Scene::create();
        auto made = OrbScrollingMenuNew::create(makeEntries(1));
        OrbScrollingMenuNew* menu = scene->addChild(std::move(made));
        runScene(std::move(scene));

        touchDown({512, kCentreY});
        ASSERT_EQ(menu->state(), Menu::State::Tracking);
        menu->children()[0]->removeFromParent();
        step();  // the entry is destroyed at the end of the frame
        switch (then) {
            case Then::Move: touchMove({512, 700}); break;
            case Then::Release: touchUp({512, kCentreY}); break;
            case Then::Cancel: touchCancel({512, kCentreY}); break;
        }
        if (then == Then::Move) touchUp({512, kCentreY});
        EXPECT_TRUE(activated.empty());
        EXPECT_EQ(menu->state(), Menu::State::Waiting);
        EXPECT_EQ(menu->selectedItem(), nullptr);
    }
}

TEST_F(PagedScrollLayerTest, TheSelectedPictureShowsOnlyWhileTheFingerIsOnTheEntry) {
    start();
    restOnPage(1);
    touchDown({512, kCentreY});
    EXPECT_TRUE(pager_->entry(0)->isSelected());
    step();
    touchMove({512, 700});  // off the entry
    EXPECT_FALSE(pager_->entry(0)->isSelected());
    step();
    touchMove({512, kCentreY});
    EXPECT_TRUE(pager_->entry(0)->isSelected());
    touchCancel({512, kCentreY});
    EXPECT_FALSE(pager_->entry(0)->isSelected());
    EXPECT_EQ(pager_->menu()->state(), Menu::State::Waiting);
    EXPECT_TRUE(activated.empty());
}

}  // namespace
