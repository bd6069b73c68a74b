// Scene changes, transitions and the frame loop.

#include "EngineTestFixture.h"
#include "TestNodes.h"
#include "actions/Action.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

// Drives the director frame by frame and checks when scenes enter, exit and are destroyed. SetUp
// puts scene A on screen and empties the journal and the event list, so a test reads just what its
// own change caused. A replacement call merely files a request; step() applies it, and a timed
// transition then needs further steps to finish. Layers of both scenes write to one shared
// journal, which makes the order between the two scenes comparable.
class DirectorTest : public EngineTest {
protected:
    JournalPtr journal = makeJournal();
    // Owned by scene A, so it dangles once the journal shows "A destroyed".
    JournalLayer* a = nullptr;
    void SetUp() override {
        runScene(journalScene(journal, "A", &a));
        journal->clear();
        events().clear();
    }
    std::vector<std::string> sceneEvents() {
        std::vector<std::string> out;
        // Other kinds of event are skipped, so they can't upset the exact lists compared below.
        for (const RecordedEvent& e : events().events)
            if (e.kind == "sceneRequested" || e.kind == "sceneRunning") out.push_back(e.toString());
        return out;
    }
};

TEST_F(DirectorTest, ReplaceWithoutTransitionSwapsScenesAtTheEndOfTheFrame) {
    JournalLayer* b = nullptr;
    auto next = journalScene(journal, "B", &b);
    // Taken before the move, which leaves next empty.
    Scene* nextRaw = next.get();
    director().replaceScene(std::move(next));
    EXPECT_EQ(director().nextScene(), nextRaw);
    EXPECT_TRUE(journal->empty());
    step();
    // Without a transition A exits before B enters, and A is destroyed last, after B has fully
    // entered.
    EXPECT_EQ(*journal, (Journal{"A exit", "B enter", "B entered", "A destroyed"}));
    EXPECT_EQ(director().runningScene(), nextRaw);
    EXPECT_EQ(director().nextScene(), nullptr);
    EXPECT_EQ(sceneEvents(),
              (std::vector<std::string>{"sceneRequested none \"JournalLayer\" 0", "sceneRunning \"JournalLayer\""}));
}

struct TransitionKind {
    const char* name;
    // The signature has a duration, so it fits the timed replacements but not replaceScene.
    void (Director::*replace)(std::unique_ptr<Scene>, float);
};

// GoogleTest finds this by argument type, so it must stay in the namespace of TransitionKind;
// failures then print the name instead of raw bytes.
void PrintTo(const TransitionKind& k, std::ostream* os) { *os << k.name; }

class TransitionLifecycle : public DirectorTest, public ::testing::WithParamInterface<TransitionKind> {};

TEST_P(TransitionLifecycle, BuiltBeforeEntersAtTheStartAndTheOldSceneIsReleasedAtTheEnd) {
    const TransitionKind& kind = GetParam();
    JournalLayer* b = nullptr;
    auto next = journalScene(journal, "B", &b);
    Scene* nextRaw = next.get();
    b->scheduleOnce(&JournalLayer::tick, 0);  // from its build: runs once it has entered
    (director().*kind.replace)(std::move(next), 1.0f);
    EXPECT_EQ(sceneEvents(),
              (std::vector<std::string>{std::string("sceneRequested ") + kind.name + " \"JournalLayer\" 1"}));

    step();  // the change is applied: the transition starts and B enters
    EXPECT_EQ(*journal, (Journal{"B enter"}));
    EXPECT_TRUE(director().isInTransition());
    // B has entered but still counts as the next scene until the transition ends.
    EXPECT_EQ(director().nextScene(), nextRaw);

    step();
    EXPECT_EQ(*journal, (Journal{"B enter", "B tick"}));
    // That makes 60 steps. The first one started the transition, so 59 frames of it have passed
    // and one is left.
    step(58);
    EXPECT_TRUE(director().isInTransition());
    step();  // 1 s after it started
    EXPECT_EQ(*journal, (Journal{"B enter", "B tick", "A exit", "B entered", "A destroyed"}));
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().runningScene(), nextRaw);
    EXPECT_EQ(sceneEvents().back(), "sceneRunning \"JournalLayer\"");
}

INSTANTIATE_TEST_SUITE_P(Director, TransitionLifecycle,
                         ::testing::Values(TransitionKind{"fade", &Director::replaceSceneWithFade},
                                           TransitionKind{"progressInOut", &Director::replaceSceneWithProgressInOut}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, NoTouchesReachEitherSceneDuringATransition) {
    a->setTouchEnabled(true);
    JournalLayer* b = nullptr;
    auto next = journalScene(journal, "B", &b);
    b->setTouchEnabled(true);
    // A must be told that its touch is over, hence the cancel ahead of B's entry.
    touchDown({100, 100});  // a finger is down on A when the fade starts
    director().replaceSceneWithProgressInOut(std::move(next), 1.0f);
    step();
    EXPECT_EQ(*journal, (Journal{"A began 1", "A cancelled 1", "B enter"}));
    journal->clear();
    tap({200, 200});
    // The finger was already cancelled, so lifting it must reach neither scene.
    touchUp({100, 100});
    step(30);
    tap({300, 300});
    EXPECT_TRUE(journal->empty());
    // 1 + 30 + 30 steps: the 61st ends the transition, and the next tap reaches B.
    step(30);
    tap({300, 300});
    EXPECT_EQ(*journal, (Journal{"A exit", "B entered", "A destroyed", "B began 1", "B ended 1"}));
}

TEST_F(DirectorTest, TheLastRequestOfAFrameWins) {
    director().replaceScene(journalScene(journal, "B"));
    director().replaceScene(journalScene(journal, "C"));
    step();
    // B never entered, so it gets no exit; it is just destroyed with the frame's leftovers.
    EXPECT_EQ(*journal, (Journal{"A exit", "C enter", "C entered", "B destroyed", "A destroyed"}));
}

TEST_F(DirectorTest, AChangeRequestedDuringATransitionEndsItFirst) {
    director().replaceSceneWithFade(journalScene(journal, "B"), 1.0f);
    step(10);
    director().replaceScene(journalScene(journal, "C"));
    step();
    // The fade is completed early rather than dropped: A exits and B gets its "entered" before its
    // own exit, so B's calls stay paired. Both old scenes outlive C's entry.
    EXPECT_EQ(*journal, (Journal{"B enter", "A exit", "B entered", "B exit", "C enter", "C entered", "A destroyed",
                                 "B destroyed"}));
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(DirectorTest, WhileStoppedNothingRunsButFramesAreCounted) {
    a->setTouchEnabled(true);
    a->setKeypadEnabled(true);
    Node* n = a->addChild(Node::create());
    n->runAction(moveBy(1, {60, 0}));
    a->schedule(&JournalLayer::tick, 0.5f);
    step(30);
    journal->clear();
    director().stopAnimation();
    // Two seconds, enough to finish the move and fire the half-second tick again if anything still
    // ran.
    step(120);
    tap({10, 10});
    backKey();
    director().replaceScene(journalScene(journal, "B"));
    step();
    // The steps here make 30 + 120 + 1 = 151; one more frame was counted outside them.
    EXPECT_EQ(director().frameCount(), 152u);
    // Half of the 60 points, from the 30 frames before the stop.
    EXPECT_FLOAT_EQ(n->positionX(), 30);
    EXPECT_TRUE(journal->empty());
    director().startAnimation();
    step();
    EXPECT_EQ(journal->front(), "A exit");  // the change waited for the loop
}

TEST_F(DirectorTest, RenderQueueShowsTheRunningSceneAndBothSidesOfAFade) {
    writePicture("a.png", 10, 10);
    writePicture("b.png", 10, 10);
    a->addChild(Sprite::create("a.png"));
    auto next = Scene::create();
    next->addChild(Sprite::create("b.png"));
    RenderQueue queue;
    director().buildRenderQueue(queue);
    ASSERT_EQ(queue.quads().size(), 1u);
    EXPECT_EQ(queue.quads()[0].texture->name, "a.png");

    director().replaceSceneWithFade(std::move(next), 1.0f);
    // The first step starts the fade and 15 more make 0.25 s. The veil is full at half time, so
    // its alpha is 0.25 / 0.5 = 0.5.
    step(16);  // a quarter through: the old scene under a darkening veil
    queue.clear();
    director().buildRenderQueue(queue);
    ASSERT_EQ(queue.quads().size(), 2u);
    EXPECT_EQ(queue.quads()[0].texture->name, "a.png");
    EXPECT_EQ(queue.quads()[1].texture, nullptr);
    EXPECT_NEAR(queue.quads()[1].color.a, 0.5f, 0.02f);
    // Now 45 frames in, past the middle, so the new scene is the one drawn.
    step(30);
    queue.clear();
    director().buildRenderQueue(queue);
    EXPECT_EQ(queue.quads()[0].texture->name, "b.png");
}

TEST_F(DirectorTest, ShuttingDownMidTransitionEndsBothScenes) {
    director().replaceSceneWithFade(journalScene(journal, "B"), 1.0f);
    step(10);
    director().purge();
    // Counts rather than a full list: each end must come exactly once, in whatever order.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "A destroyed"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "B destroyed"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "B exit"), 1);
}

TEST_F(DirectorTest, DesignSizeIsTheWindowWhateverTheFrame) {
    director().setFrameSize({1920, 1080});
    EXPECT_EQ(director().winSize(), Size(1024, 768));
    EXPECT_EQ(Layer::create()->contentSize(), Size(1024, 768));
    // Each axis stretches by its own factor, here 1.875 across and 1.40625 down.
    EXPECT_FLOAT_EQ(director().viewScale().x, 1920.0f / 1024);
    EXPECT_FLOAT_EQ(director().viewScale().y, 1080.0f / 768);
}

}  // namespace
