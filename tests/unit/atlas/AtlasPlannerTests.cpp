// The atlas pages of every screen, planned under the null renderer that the
// simulator and most tests use: what a screen shows lies on its own pages,
// what it may swap in lies on the page of the picture it shows in place of,
// a picture the outgoing screen still draws gets a twin, and a screen named
// ahead gets the pages planned for it. No picture is decoded to plan them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <ostream>
#include <tuple>
#include <vector>

#include "EngineTestFixture.h"
#include "HomeScreen.h"
#include "LevelSelection.h"
#include "Navigation.h"
#include "SharedState.h"
#include "nodes/ParticleSystem.h"
#include "nodes/ProgressBar.h"
#include "nodes/Sprite.h"
#include "atlas/AtlasPlanner.h"
#include "render/Graphics.h"
#include "render/RenderQueue.h"

using namespace engine;

namespace {

// A renderer with pages but no GPU: it keeps what it is handed.
class PageKeeper final : public Renderer {
public:
    void drawFrame(const RenderQueue&, Size, int, int) override {}
    bool drawOffscreen(const RenderQueue&, Size, int, int, std::vector<uint8_t>&) override { return false; }
    int drawCallsLastFrame() const override { return 0; }
    void invalidateGLState() override {}
    // With true here the planner's pages are handed over through takePages, which the tests below
    // count and compare.
    bool keepsPages() const override { return true; }
    // Each handover is kept as a list of its own: handed.size() is the number of handovers and
    // handed[i] the pages of one of them. The pointers are only borrowed; the texture cache owns
    // the pages.
    void takePages(const std::vector<AtlasPage*>& pages) override { handed.push_back(pages); }
    std::vector<std::vector<AtlasPage*>> handed;
};

using Build = std::function<std::unique_ptr<Scene>()>;

// Screens are kept as functions that build them, not as scenes, because a scene is given away when
// it is run and one test needs the same screen built twice.
struct ScreenCase {
    const char* name;
    Build build;
    Build comesFrom;  // the screen the game leaves for it
    bool namedAhead;  // the game names it before asking for it
};

// GoogleTest finds this by overload and prints the name in failure messages instead of the
// struct's bytes.
void PrintTo(const ScreenCase& screen, std::ostream* os) { *os << screen.name; }

std::unique_ptr<Scene> title() { return HomeScreen::scene(); }
// The number is captured by value, since the function returned outlives this call.
Build activity(int number) {
    return [number] { return activityScene(number); };
}

// The title is the only one not named ahead, so ScreenPages runs for six screens and
// ScreenNamedAhead for five.
const ScreenCase kScreens[] = {
    {"title", title, chooserScene, false},     {"chooser", chooserScene, title, true},
    {"bath", activity(1), chooserScene, true}, {"pool", activity(2), chooserScene, true},
    {"spa", activity(3), chooserScene, true},  {"party", activity(4), chooserScene, true},
};

// The pictures with pixels that the node and what it holds draw, in drawing order.
std::vector<Texture*> drawnBy(const Node& root) {
    // Visiting only fills a queue, so this works with no renderer and for a scene that isn't
    // running yet. A picture drawn by several quads is listed once, at its first place: states
    // showing A, B, A give A, B.
    RenderQueue queue;
    root.visit(queue, Affine::identity(), 1.0f);
    std::vector<Texture*> drawn;
    for (const QuadState& q : queue.states())
        if (q.texture && q.texture->hasPixels() && std::find(drawn.begin(), drawn.end(), q.texture) == drawn.end())
            drawn.push_back(q.texture);
    return drawn;
}

class ScreenPages : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    ScreenPages() { resetSharedState(); }

    // A reference to the newest plan. The next screen asked for brings a new plan, so a test that
    // needs an older one must copy its pages first.
    const AtlasPlanner::Plan& plan() { return engine().atlas().latestPlan(); }

    // The screen the game leaves, running; then the screen asked for (a cut).
    Scene* leaveFor(const ScreenCase& screen, bool nameAhead) {
        runScene(screen.comesFrom());
        step(30);
        // prepareNext is given the function and replaceScene a scene built separately, so the
        // pages planned ahead have to serve a second build of the same screen.
        if (nameAhead) director().prepareNext(screen.build);
        director().replaceScene(screen.build());
        // Returned before any frame is stepped: the plan is made when the screen is asked for, and
        // the tests look at it then. The director owns the scene.
        return director().nextScene();
    }
};

TEST_P(ScreenPages, EveryPictureItShowsOrMaySwapInIsOnItsOwnPagesAndNoneWasDecoded) {
    Scene* scene = leaveFor(GetParam(), false);
    ASSERT_NE(scene, nullptr);
    const std::vector<AtlasPage*>& pages = plan().pages;
    ASSERT_FALSE(pages.empty());
    const std::vector<Texture*> shown = drawnBy(*scene);
    ASSERT_FALSE(shown.empty());
    for (const Texture* t : shown)
        EXPECT_NE(std::find(pages.begin(), pages.end(), t->page), pages.end())
            << t->name << " is not on the screen's pages";
    // What may be swapped in isn't drawn yet, so drawnBy can't find it; the plan's own list of
    // expected pictures is used instead.
    for (const TextureCache::Expected& e : plan().expected) {
        if (!e.picture->hasPixels()) continue;
        EXPECT_NE(std::find(pages.begin(), pages.end(), e.picture->page), pages.end())
            << e.picture->name << " (may be swapped in) is not on the screen's pages";
    }
    // The count covers the whole test, so running the outgoing screen for 30 frames must not have
    // decoded a picture either.
    EXPECT_EQ(engine().textures().picturesDecoded(), 0) << "pages are planned from the pictures' headers";
    EXPECT_EQ(engine().textures().decodedBytes(), 0u);
}

TEST_P(ScreenPages, WhatItMaySwapInFollowsThePictureItShowsInPlaceOf) {
    leaveFor(GetParam(), false);
    const std::vector<AtlasPage*>& pages = plan().pages;
    // The place of a page in the plan, in the order the pages were opened. A picture on page 1
    // standing in for one on page 0 passes; the other way round fails. A page that isn't in the
    // plan gets pages.size().
    auto indexOf = [&](const AtlasPage* page) { return std::find(pages.begin(), pages.end(), page) - pages.begin(); };
    int followers = 0;
    for (const TextureCache::Expected& e : plan().expected) {
        // An entry without shownBy replaces no picture on the screen, so it has nothing to follow.
        if (!e.shownBy || !e.picture->hasPixels()) continue;
        ++followers;
        // On its page, or (that one full) on a page opened after it.
        EXPECT_GE(indexOf(e.picture->page), indexOf(e.shownBy->page))
            << e.picture->name << " in place of " << e.shownBy->name;
    }
    // Keeps the test from passing with nothing compared, should each entry have been skipped
    // above.
    EXPECT_GT(followers, 0) << "every screen swaps pictures in (frames, faces, switches)";
}

TEST_P(ScreenPages, APictureTheOutgoingScreenStillDrawsGetsATwinOnTheIncomingScreensPages) {
    // leaveFor isn't used here: what the outgoing screen draws has to be noted between its running
    // and the request for the next one.
    runScene(GetParam().comesFrom());
    step(30);
    Scene* outgoing = director().runningScene();
    std::map<std::string, Texture*> before;
    // Keyed by name because a twin is another Texture with the same name: the name finds the pair,
    // and the pointers tell the two apart.
    for (Texture* t : drawnBy(*outgoing)) before[t->name] = t;
    // A fade, unlike a cut, draws both screens for a while, so the outgoing one must keep its
    // pictures where they are.
    director().replaceSceneWithFade(GetParam().build(), 1.0f);
    Scene* incoming = director().nextScene();
    const std::vector<AtlasPage*>& pages = plan().pages;
    for (Texture* t : drawnBy(*incoming)) {
        auto earlier = before.find(t->name);
        // A picture that only the incoming screen draws needs no twin.
        if (earlier == before.end()) continue;
        EXPECT_NE(t, earlier->second) << t->name << " has no twin";
        EXPECT_NE(std::find(pages.begin(), pages.end(), t->page), pages.end()) << t->name;
        EXPECT_EQ(std::find(pages.begin(), pages.end(), earlier->second->page), pages.end())
            << t->name << ": the outgoing screen draws it from a page of its own";
    }
    // The outgoing screen still draws what it drew, from where it drew it.
    std::map<std::string, Texture*> after;
    for (Texture* t : drawnBy(*outgoing)) after[t->name] = t;
    // Compares names and pointers, so it also fails if a node of the outgoing screen was switched
    // to the twin.
    EXPECT_EQ(after, before);
}

// The last argument names each case after its screen, so the names in kScreens must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenPages, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// A fixture of its own lets these tests run on a shorter list of screens than ScreenPages.
class ScreenNamedAhead : public ScreenPages {};

TEST_P(ScreenNamedAhead, GetsThePagesPlannedForIt) {
    auto keeper = std::make_unique<PageKeeper>();
    // Taken before the move. The engine owns the renderer afterwards, but the object itself stays
    // where it is, so the reference holds while that renderer is in place.
    PageKeeper& pages = *keeper;
    engine().setRenderer(std::move(keeper));
    runScene(GetParam().comesFrom());
    step(30);
    // Drops the handovers for the outgoing screen, so that handed[0] is what prepareNext gives and
    // handed[1] what replaceScene gives.
    pages.handed.clear();
    director().prepareNext(GetParam().build);
    ASSERT_EQ(pages.handed.size(), 1u) << "the pages planned ahead go to the renderer";
    // A copy, because the next handover adds to handed and may move its lists in memory.
    const std::vector<AtlasPage*> ahead = pages.handed[0];
    ASSERT_FALSE(ahead.empty());
    // Page and position are noted by value before the screen is asked for, so a picture moved
    // afterwards shows up as a difference.
    std::map<std::string, std::tuple<const AtlasPage*, int, int>> planned;
    for (const AtlasPage* page : ahead)
        for (const Texture* t : page->members) planned[t->name] = {page, t->x, t->y};

    director().replaceScene(GetParam().build());
    Scene* scene = director().nextScene();
    ASSERT_EQ(pages.handed.size(), 2u);
    EXPECT_EQ(pages.handed[1], plan().pages) << "the screen's pages go to the renderer when it is asked for";
    // The final plan may have more pages than were planned ahead, but it must still hold each of
    // those.
    for (AtlasPage* page : ahead)
        EXPECT_NE(std::find(plan().pages.begin(), plan().pages.end(), page), plan().pages.end())
            << "a page planned ahead went";
    int shownAsPlanned = 0;
    for (const Texture* t : drawnBy(*scene)) {
        auto at = planned.find(t->name);
        // Must stop the test here, as the next check reads through the iterator.
        ASSERT_NE(at, planned.end()) << t->name << " was not planned ahead";
        EXPECT_EQ(std::make_tuple(static_cast<const AtlasPage*>(t->page), t->x, t->y), at->second)
            << t->name << " left the place planned for it";
        ++shownAsPlanned;
    }
    // Guards against a screen that draws nothing, for which the loop would check nothing.
    EXPECT_GT(shownAsPlanned, 0);
}

std::vector<ScreenCase> screensNamedAhead() {
    std::vector<ScreenCase> named;
    for (const ScreenCase& screen : kScreens)
        if (screen.namedAhead) named.push_back(screen);
    return named;
}
INSTANTIATE_TEST_SUITE_P(Screens, ScreenNamedAhead, ::testing::ValuesIn(screensNamedAhead()),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

class PlannerTest : public EngineTest {};

// A sprite, a progress bar (whose sprite is not a child) and a particle
// system, each showing a picture the outgoing screen shows too.
std::unique_ptr<Scene> sharingScreen() {
    // The test below picks the children by index and casts them without a check, so this order
    // (sprite, bar, particles) must match it.
    auto scene = Scene::create();
    scene->addChild(Sprite::create("sun.png"))->setPosition(100, 100);
    scene->addChild(ProgressBar::create("cloud01.png"))->setPosition(300, 100);
    scene->addChild(ParticleSystem::create("note_green.plist"))->setPosition(500, 100);
    return scene;
}

TEST_F(PlannerTest, EveryKindOfNodeShowsItsTwin) {
    Scene* first = runScene(sharingScreen());
    step(10);
    // The same three pictures are asked for while the first scene still shows them, which is what
    // calls for twins.
    director().replaceSceneWithFade(sharingScreen(), 1.0f);
    Scene* second = director().nextScene();
    ASSERT_NE(second, nullptr);
    const auto* sprite = static_cast<const Sprite*>(second->children()[0]);
    const auto* bar = static_cast<const ProgressBar*>(second->children()[1]);
    const auto* particles = static_cast<const ParticleSystem*>(second->children()[2]);
    // The bar's picture is reached through sprite(), since walking the children would miss it.
    // Both arrays keep the order of the children, so shown[i] and before[i] are a pair.
    const Texture* shown[] = {sprite->texture(), bar->sprite()->texture(), particles->texture()};
    const Texture* before[] = {static_cast<const Sprite*>(first->children()[0])->texture(),
                               static_cast<const ProgressBar*>(first->children()[1])->sprite()->texture(),
                               static_cast<const ParticleSystem*>(first->children()[2])->texture()};
    const std::vector<AtlasPage*>& pages = engine().atlas().latestPlan().pages;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(shown[i], nullptr) << i;
        ASSERT_TRUE(shown[i]->hasPixels()) << shown[i]->name;
        EXPECT_NE(shown[i], before[i]) << shown[i]->name << " shows no twin";
        EXPECT_EQ(shown[i]->name, before[i]->name);
        // One user on each side: the new node has taken the twin and let go of the original, and
        // the old node still holds the original.
        EXPECT_EQ(shown[i]->users, 1) << shown[i]->name;
        EXPECT_EQ(before[i]->users, 1) << before[i]->name;
        EXPECT_NE(std::find(pages.begin(), pages.end(), shown[i]->page), pages.end()) << shown[i]->name;
    }
}

TEST_F(PlannerTest, ARendererThatKeepsPagesTakingOverIsHandedThePagesOfTheRunningScreen) {
    resetSharedState();
    runScene(title());
    // The chooser is planned and run before the keeper exists, so the one handover expected below
    // can only come from setRenderer.
    director().replaceScene(chooserScene());
    step(30);
    auto keeper = std::make_unique<PageKeeper>();
    PageKeeper& pages = *keeper;
    engine().setRenderer(std::move(keeper));
    ASSERT_EQ(pages.handed.size(), 1u);
    const std::vector<AtlasPage*>& handed = pages.handed[0];
    for (const Texture* t : drawnBy(*director().runningScene()))
        EXPECT_NE(std::find(handed.begin(), handed.end(), t->page), handed.end()) << t->name;
    // From then on it is handed each screen's pages as they are planned.
    director().replaceScene(title());
    ASSERT_EQ(pages.handed.size(), 2u);
    EXPECT_EQ(pages.handed[1], engine().atlas().latestPlan().pages);
}

TEST_F(PlannerTest, WithoutARendererThatDrawsTheScreenGoneOutLeavesItsPagesWhenTheNextIsAskedFor) {
    resetSharedState();
    runScene(title());
    director().replaceScene(chooserScene());
    // A copy, because the bath's request below replaces the latest plan, and the chooser's pages
    // are still needed for the comparison.
    const std::vector<AtlasPage*> chooserPages = engine().atlas().latestPlan().pages;
    step(30);
    director().replaceScene(activity(1)());
    // A reference is enough here, as no other screen is asked for after this.
    const std::vector<AtlasPage*>& bathPages = engine().atlas().latestPlan().pages;
    // Goes through all the pages the cache still holds, not just those of a plan. The chooser's
    // may stay, as it is the outgoing screen, and the bath's are the new ones; a page in neither
    // list is left from the title.
    for (const auto& page : engine().textures().pages()) {
        const bool chooser = std::find(chooserPages.begin(), chooserPages.end(), page.get()) != chooserPages.end();
        const bool bath = std::find(bathPages.begin(), bathPages.end(), page.get()) != bathPages.end();
        EXPECT_TRUE(chooser || bath) << "a page of the title is kept two screens on, holding "
                                     << (page->members.empty() ? std::string("nothing") : page->members[0]->name);
    }
}

}  // namespace
