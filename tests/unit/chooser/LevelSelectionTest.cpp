// The activity chooser: what it asks of the host, how it remembers the page,
// choosing an activity, and the two ways back to the title screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EngineTestFixture.h"
#include "GameApplication.h"
#include "HomeScreen.h"
#include "LevelSelection.h"
#include "Navigation.h"
#include "OrbScrollingMenuNew.h"
#include "PagedScrollLayer.h"
#include "SharedState.h"
#include "nodes/ParticleSystem.h"

using namespace engine;

namespace {

constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kBackButtonRest{75, 700};

class LevelSelectionTest : public EngineTest {
protected:
    LevelSelectionTest() { resetSharedState(); }
    ~LevelSelectionTest() override { resetSharedState(); }

    LevelSelection* start() { return screenOf<LevelSelection>(runScene(LevelSelection::scene())); }

    size_t hostCalls(const std::string& method) {
        const auto calls = events().ofKind("hostCall");
        return size_t(
            std::count_if(calls.begin(), calls.end(), [&](const RecordedEvent& e) { return e.name == method; }));
    }
    std::vector<RecordedEvent> sceneRequests() { return events().ofKind("sceneRequested"); }
    size_t effectCount(const std::string& file) const {
        const auto played = effectsPlayed();
        return size_t(std::count(played.begin(), played.end(), file));
    }
    static std::vector<ParticleSystem*> sparkles(LevelSelection* chooser) {
        std::vector<ParticleSystem*> found;
        for (Node* child : chooser->children())
            if (auto* p = dynamic_cast<ParticleSystem*>(child)) found.push_back(p);
        return found;
    }

    GameApplication app;  // the full-screen ad goes through the application object
};

TEST_F(LevelSelectionTest, BuildingShowsTheMoreButtonAndTheFourActivitiesInOrder) {
    LevelSelection* chooser = start();
    EXPECT_EQ(hostCalls("showMore"), 1u);
    ASSERT_NE(chooser->pager(), nullptr);
    EXPECT_EQ(chooser->pager()->zOrder(), 2);
    EXPECT_EQ(chooser->pager()->pageCount(), 4);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        MenuItemImage* entry = chooser->entry(n);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->tag(), 1000 + n);
        EXPECT_EQ(entry->normalImage()->picture(), "level-" + std::to_string(n) + ".png");
        EXPECT_EQ(chooser->pager()->entry(n - 1), entry);
    }
    EXPECT_EQ(chooser->entry(0), nullptr);
    EXPECT_EQ(chooser->entry(5), nullptr);
    // Nothing is chosen yet and the back key waits a second.
    EXPECT_EQ(chooser->chosenActivity(), 0);
    EXPECT_FALSE(chooser->isKeypadEnabled());
    EXPECT_TRUE(chooser->isTouchEnabled());
}

TEST_F(LevelSelectionTest, TheFirstChooserAfterLaunchAsksForNoAdAndEveryLaterOneOnceOnItsFirstFrame) {
    start();
    EXPECT_EQ(hostCalls("showInterstitialAd"), 0u);
    EXPECT_EQ(ad, 1);
    for (int showing = 2; showing <= 4; ++showing) {
        SCOPED_TRACE(showing);
        auto scene = LevelSelection::scene();
        EXPECT_EQ(hostCalls("showInterstitialAd"), size_t(showing - 2)) << "not while building";
        director().replaceScene(std::move(scene));
        step(2);  // the change lands at the end of the first frame, the ad comes on the next
        EXPECT_EQ(hostCalls("showInterstitialAd"), size_t(showing - 1));
        stepSeconds(3);
        EXPECT_EQ(hostCalls("showInterstitialAd"), size_t(showing - 1));
        EXPECT_EQ(ad, showing);
    }
}

TEST_F(LevelSelectionTest, OpensOnThePageOfTheLastChosenActivity) {
    struct Case {
        int levelNO;
        int page;
    };
    for (const Case c : {Case{0, 1}, Case{2, 2}, Case{4, 4}}) {
        SCOPED_TRACE(c.levelNO);
        levelNO = c.levelNO;
        LevelSelection* chooser = start();
        PagedScrollLayer* pager = chooser->pager();
        EXPECT_EQ(pager->currentPage(), c.page);
        stepSeconds(PagedScrollLayer::kSnapSeconds);
        step();
        EXPECT_EQ(pager->position(), pager->positionOfPage(c.page));
        // The row is still flying in while the page is already set.
        EXPECT_LT(pager->menu()->positionX(), 0);
        for (int n = 1; n <= 4; ++n) EXPECT_FLOAT_EQ(chooser->entry(n)->scale(), n == c.page ? 1.0f : 0.8f) << n;
    }
}

TEST_F(LevelSelectionTest, ChoosingTheCentredActivitySparklesAndStopsTakingTouches) {
    LevelSelection* chooser = start();
    stepSeconds(PagedScrollLayer::kFlyInSeconds);
    events().clear();
    tap(kCentre);

    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"other button.mp3", "GLARES.mp3"}));
    const auto sparkle = sparkles(chooser);
    ASSERT_EQ(sparkle.size(), 1u);
    EXPECT_EQ(sparkle[0]->file(), "Play_btn_particale.plist");
    EXPECT_EQ(sparkle[0]->position(), kCentre);
    EXPECT_EQ(sparkle[0]->zOrder(), 50);
    EXPECT_EQ(hostCalls("hideMore"), 1u);
    EXPECT_EQ(levelNO, 1);
    EXPECT_EQ(chooser->chosenActivity(), 1);
    EXPECT_FALSE(chooser->isTouchEnabled());
    EXPECT_TRUE(chooser->isScheduled(&LevelSelection::gotoNextLevel));
}

TEST_F(LevelSelectionTest, TwoQuickActivationsStartOnlyTheFirst) {
    LevelSelection* chooser = start();
    stepSeconds(PagedScrollLayer::kFlyInSeconds);
    tap(kCentre);
    step();
    tap(kCentre);
    chooser->Level_Method(chooser->entry(3));
    EXPECT_EQ(effectCount("GLARES.mp3"), 1u);
    EXPECT_EQ(sparkles(chooser).size(), 1u);
    EXPECT_EQ(hostCalls("hideMore"), 1u);
    EXPECT_EQ(levelNO, 1);
    EXPECT_EQ(chooser->chosenActivity(), 1);
}

TEST_F(LevelSelectionTest, AnItemWithoutAnActivityTagChoosesNothing) {
    LevelSelection* chooser = start();
    auto stray = MenuItemImage::create("level-1.png", "level-1.png");
    for (int tag : {1000, 1005, kNoTag}) {
        stray->setTag(tag);
        chooser->Level_Method(stray.get());
    }
    chooser->Level_Method(nullptr);
    EXPECT_TRUE(chooser->isTouchEnabled());
    EXPECT_EQ(levelNO, 0);
    EXPECT_TRUE(effectsPlayed().empty());
}

// One case per activity: a second after the choice the activity's scene comes
// in with a 1 s progress transition; an activity not built yet leaves the
// chooser where it is.
class ChoosingEachActivity : public LevelSelectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChoosingEachActivity, StartsItsSceneOneSecondLater) {
    const int number = GetParam();
    levelNO = number;  // opens on that page, so its entry is the centred one
    LevelSelection* chooser = start();
    stepSeconds(PagedScrollLayer::kFlyInSeconds);
    tap(kCentre);
    ASSERT_EQ(chooser->chosenActivity(), number);
    const size_t before = sceneRequests().size();
    step(59);
    EXPECT_EQ(sceneRequests().size(), before);
    step();
    if (!hasActivity(number)) {
        EXPECT_EQ(sceneRequests().size(), before) << "an activity that does not exist yet starts nothing";
        EXPECT_EQ(screenOf<LevelSelection>(director().runningScene()), chooser);
        return;
    }
    ASSERT_EQ(sceneRequests().size(), before + 1);
    EXPECT_EQ(sceneRequests().back().op, "progressInOut");
    EXPECT_FLOAT_EQ(sceneRequests().back().value, 1.0f);
    EXPECT_NE(sceneRequests().back().name, "LevelSelection");
    // The back key can no longer cut the transition short.
    step();
    backKey();
    EXPECT_EQ(sceneRequests().size(), before + 1);
}

// A second tap while the sparkle plays adds nothing: one activity starts, once.
TEST_P(ChoosingEachActivity, TwoQuickTapsStartItOnce) {
    const int number = GetParam();
    levelNO = number;
    LevelSelection* chooser = start();
    stepSeconds(PagedScrollLayer::kFlyInSeconds);
    const size_t before = sceneRequests().size();
    tap(kCentre);
    step(10);
    tap(kCentre);
    stepSeconds(1.0);
    EXPECT_EQ(chooser->chosenActivity(), number);
    EXPECT_EQ(effectCount("GLARES.mp3"), 1u);
    EXPECT_EQ(sceneRequests().size(), before + (hasActivity(number) ? 1 : 0));
    stepSeconds(2.0);
    EXPECT_EQ(sceneRequests().size(), before + (hasActivity(number) ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Activities, ChoosingEachActivity, ::testing::Values(1, 2, 3, 4));

TEST_F(LevelSelectionTest, TheBackButtonDropsInAndReturnsToTheTitleWithoutTransition) {
    LevelSelection* chooser = start();  // 1 frame
    Sprite* button = chooser->backButton();
    EXPECT_FLOAT_EQ(button->scale(), 1.2f);
    step(59);  // 1.0 s: the drop is only starting
    EXPECT_NEAR(button->positionY(), 855, 0.01f);
    EXPECT_NE(button->rotation(), 0) << "the sway runs from the start";
    tap(kBackButtonRest);
    EXPECT_EQ(sceneRequests().size(), 1u) << "still above the top edge";

    step(48);  // 1.8 s
    EXPECT_EQ(button->position(), kBackButtonRest);
    tap(kBackButtonRest);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"other button.mp3"});
    ASSERT_EQ(sceneRequests().size(), 2u);
    EXPECT_EQ(sceneRequests().back().op, "none");
    EXPECT_EQ(sceneRequests().back().name, "HomeScreen");
    step();
    EXPECT_NE(screenOf<HomeScreen>(director().runningScene()), nullptr);
}

TEST_F(LevelSelectionTest, TheBackKeyWakesAfterOneSecondAndFadesToTheTitleInSilence) {
    LevelSelection* chooser = start();
    stepSeconds(0.9);
    backKey();
    EXPECT_EQ(sceneRequests().size(), 1u);

    stepSeconds(0.1);
    backKey();
    ASSERT_EQ(sceneRequests().size(), 2u);
    EXPECT_EQ(sceneRequests().back().op, "fade");
    EXPECT_FLOAT_EQ(sceneRequests().back().value, 1.0f);
    EXPECT_EQ(sceneRequests().back().name, "HomeScreen");
    EXPECT_TRUE(std::any_of(audio().calls.begin(), audio().calls.end(),
                            [](const RecordingAudioBackend::Call& call) { return call.op == "stopAllEffects"; }));
    EXPECT_FALSE(chooser->isKeypadEnabled());
    EXPECT_FALSE(chooser->isTouchEnabled());

    stepSeconds(1.0);
    step();
    EXPECT_NE(screenOf<HomeScreen>(director().runningScene()), nullptr);
}

// The sparkle's second is still running when the back key comes: the child
// goes back to the title, and the chosen activity does not follow.
TEST_F(LevelSelectionTest, TheBackKeyWhileAChoiceWaitsGivesUpTheChoice) {
    LevelSelection* chooser = start();
    stepSeconds(PagedScrollLayer::kFlyInSeconds);
    tap(kCentre);
    stepSeconds(0.5);
    backKey();
    EXPECT_FALSE(chooser->isScheduled(&LevelSelection::gotoNextLevel));
    stepSeconds(1.0);
    const auto requests = sceneRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back().op, "fade");
    EXPECT_EQ(requests.back().name, "HomeScreen");
}

TEST_F(LevelSelectionTest, ThePrincessIdlesWithTheChoosersOwnTimings) {
    LevelSelection* chooser = start();  // 1 frame
    Sprite* background = chooser->background();
    // The background cycle begins 0.1 s after the build, 0.3 s a frame.
    step(4);
    EXPECT_EQ(background->numberOfRunningActions(), 0u);
    EXPECT_EQ(background->picture(), "main_bg01.png");
    step(20);  // 25 frames
    EXPECT_EQ(background->picture(), "main_bg02.png");

    // Blink and wave every 1.5 s (frame 90): 0.1 s and 0.2 s a frame.
    EXPECT_EQ(chooser->rig().blinkInterval(), 1.5f);
    EXPECT_EQ(chooser->rig().waveInterval(), 1.5f);
    step(85);  // 110: the fourth blink frame
    EXPECT_EQ(chooser->eyelids()->picture(), "P1_char2_eye_ani_4.png");

    // Only the head breathes: up 3 and 1 % bigger at 2 s.
    step(10);  // 120
    EXPECT_EQ(chooser->headLayer()->position(), Vec2(0, 3));
    EXPECT_FLOAT_EQ(chooser->headLayer()->scale(), 1.01f);
    EXPECT_EQ(chooser->bodyLayer()->position(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(chooser->bodyLayer()->scale(), 1.0f);

    // The wave ended at 2.1 s; the hand keeps its last frame.
    step(50);  // 170
    EXPECT_EQ(chooser->wavingHand()->picture(), "girl_R-hand08-03.png");
}

}  // namespace
