// Actions over simulated frames: landing exactly, zero-duration steps in the
// frame they are reached, leftover time carried, and stopping from inside.
#include <functional>

#include "EngineTestFixture.h"
#include "TestNodes.h"
#include "actions/Action.h"
#include "nodes/ProgressBar.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

// Runs actions on nodes in simulated frames of 1/60 s and checks positions, other properties,
// running-action counts and the frames in which callbacks fire. SetUp makes a scene with one node
// and gives the scene to the director; each test then attaches actions, advances time with step()
// and reads the node back. Two later tests also step separate action trees by hand and compare
// them with what the engine's pass over running actions gives. A derived fixture adds a sprite
// with picture files for frame animation.
class ActionTest : public EngineTest {
protected:
    // Borrowed pointers: the director gets the scene in SetUp and the scene holds the node.
    // Neither may be used once a test has removed its node.
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        auto s = Scene::create();
        node = s->addChild(Node::create());
        // Taken before the move below, which leaves s without the scene.
        scene = s.get();
        director().runWithScene(std::move(s));
    }
    // Reads 1 inside a test's first step(), so callback frames can be compared directly with
    // durations: 0.5 s ends in frame 30.
    unsigned long long frame() { return director().frameCount(); }
};

TEST_F(ActionTest, AOneSecondMoveLandsExactlyOnItsEndInThe60thFrame) {
    // These decimals have no exact float form, so start plus difference could round to a neighbour
    // of the target. The exact comparison after frame 60 asks for the end value itself.
    node->setPosition(10.3f, -7.1f);
    node->runAction(moveTo(1.0f, {201.7f, 99.9f}));
    step(59);
    EXPECT_NE(node->position(), Vec2(201.7f, 99.9f));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // One step must both land the node and drop the finished action from the count, with no extra
    // frame for cleaning up.
    step();
    EXPECT_EQ(node->position(), Vec2(201.7f, 99.9f));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionRunFromACallbackFirstAdvancesNextFrame) {
    node->runAction(callFunc([this] { node->runAction(moveBy(0.5f, {30, 0})); }));
    step();  // the call runs; the move is fresh
    EXPECT_EQ(node->positionX(), 0);
    // The half-second move covers one unit a frame. Frame 1 went to the callback, so frames 2 to
    // 30 give 29 units and frame 31 completes the move.
    step(29);
    EXPECT_FLOAT_EQ(node->positionX(), 29);
    step();
    EXPECT_EQ(node->positionX(), 30);
}

TEST_F(ActionTest, SequenceRunsStepsInTurnAndZeroDurationStepsChainInOneFrame) {
    std::vector<unsigned long long> calls;
    auto mark = [&] { calls.push_back(frame()); };
    // The empty delay uses no time, so the first two marks share frame 1 and the move still gets
    // that whole frame. It ends in frame 30, where the third mark, the placement and the fourth
    // mark follow at once. The placement overrides the (10, 0) reached by the move.
    node->runAction(sequence(callFunc(mark), delayTime(0), callFunc(mark), moveBy(0.5f, {10, 0}), callFunc(mark),
                             place({1, 2}), callFunc(mark)));
    step(60);
    EXPECT_EQ(calls, (std::vector<unsigned long long>{1, 1, 30, 30}));  // the move has all of frame 1
    EXPECT_EQ(node->position(), Vec2(1, 2));
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    // 0.01 s of delay leaves 1/60 - 0.01 s of the first frame for the move.
    node->runAction(sequence(delayTime(0.01f), moveBy(1.0f, {600, 0})));
    step();
    // 1/60 - 0.01 is about 0.00667 s, which at 600 units a second makes 4 units. If the leftover
    // were dropped, the node would still be at 0.
    EXPECT_NEAR(node->positionX(), 600 * (1.0 / 60 - 0.01), 1e-3);
}

TEST_F(ActionTest, TwoHalfSecondStepsEndTogetherWithOneSecond) {
    // The handover after 30 frames must not lose time: a rounding error there could push the
    // second move into frame 61, while the single one-second action ends in frame 60.
    node->runAction(sequence(moveBy(0.5f, {10, 0}), moveBy(0.5f, {0, 10})));
    Node* other = scene->addChild(Node::create());
    other->runAction(moveBy(1.0f, {10, 10}));
    step(60);
    EXPECT_EQ(node->position(), Vec2(10, 10));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnIsDoneWhenItsLongestPartIs) {
    bool after = false;
    // The scale ends in frame 30 and the move in frame 60. The sequence may go on only after both,
    // and does so within frame 60, where the callback sets the flag.
    node->runAction(sequence(spawn(moveTo(1.0f, {100, 0}), scaleTo(0.5f, 3)), callFunc([&] { after = true; })));
    step(30);
    EXPECT_EQ(node->scale(), 3);
    EXPECT_FALSE(after);
    step(30);
    EXPECT_EQ(node->position(), Vec2(100, 0));
    EXPECT_TRUE(after);
}

TEST_F(ActionTest, RepeatRestartsItsChildCarryingLeftover) {
    // Each round is relative to where the node stands when it starts, giving 10, 20 and 30. Three
    // rounds of 30 frames fill the 90 steps, so the action must be gone right after them.
    node->runAction(repeat(moveBy(0.5f, {10, 0}), 3));
    step(90);
    EXPECT_FLOAT_EQ(node->positionX(), 30);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverWithAZeroDurationChildRunsOnceAFrame) {
    int calls = 0;
    // A child that uses no time would loop without end inside one frame if leftover time alone
    // decided whether to restart it. One run a frame gives 5 calls in 5 frames, and the action
    // stays in the running list.
    node->runAction(repeatForever(sequence(callFunc([&] { ++calls; }))));
    step(5);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverOfATimedActionKeepsItsRhythm) {
    std::vector<unsigned long long> ends;
    // The leftover of one round goes into the next, so the ends do not drift. Four quarter turns
    // add up to 360, which is not wrapped back to 0.
    node->runAction(repeatForever(sequence(rotateBy(0.5f, 90), callFunc([&] { ends.push_back(frame()); }))));
    step(120);
    EXPECT_EQ(ends, (std::vector<unsigned long long>{30, 60, 90, 120}));
    EXPECT_NEAR(node->rotation(), 360, 1e-3);
}

TEST_F(ActionTest, PropertyActionsLandOnTheirEndValues) {
    auto sprite = Sprite::create();
    Sprite* s = scene->addChild(std::move(sprite));
    s->setRotation(350);
    s->setOpacity(10);
    // All parts last 1 s and write different properties, so they can share one spawn. Going from
    // 350 to 10 passes through 360, yet the rotation must finish as 10 and not as the equal angle
    // 370.
    s->runAction(spawn(scaleTo(1, 2, 3), rotateTo(1, 10), skewTo(1, 5, -5), fadeTo(1, 200), tintTo(1, {10, 20, 30}),
                       jumpTo(1, {50, 60}, 40, 3)));
    step(60);
    EXPECT_EQ(s->scaleX(), 2);
    EXPECT_EQ(s->scaleY(), 3);
    EXPECT_EQ(s->rotation(), 10);
    EXPECT_EQ(s->skewX(), 5);
    EXPECT_EQ(s->skewY(), -5);
    EXPECT_EQ(s->opacity(), 200);
    EXPECT_EQ(s->color(), (Color3{10, 20, 30}));
    EXPECT_EQ(s->position(), Vec2(50, 60));
}

TEST_F(ActionTest, ProgressActionsMoveABarFromWhereItIsOrFromAGivenStart) {
    writePicture("bar.png", 100, 10);
    ProgressBar* bar = scene->addChild(ProgressBar::create("bar.png"));
    bar->setPercentage(20);
    // The start is the bar's current 20, so half way to 80 is 50.
    bar->runAction(progressTo(1.0f, 80));
    step(30);
    EXPECT_NEAR(bar->percentage(), 50, 1e-3);
    step(30);
    EXPECT_EQ(bar->percentage(), 80);
    // The given start replaces the bar's current 80. After one of 30 frames, a thirtieth of the
    // way from 100 to 0 is gone, which leaves about 96.67.
    bar->runAction(progressFromTo(0.5f, 100, 0));
    step();
    EXPECT_NEAR(bar->percentage(), 100 - 100.0 / 30, 1e-3);
    step(29);
    EXPECT_EQ(bar->percentage(), 0);
    // On a node that is no bar it does nothing, and still ends on time.
    node->runAction(sequence(progressTo(0.5f, 50), moveBy(0, {1, 0})));
    step(30);
    EXPECT_EQ(node->positionX(), 1);
}

// What screens pass as end-of-action callbacks: a member function, with or without the node.
TEST_F(ActionTest, CallRunsAMemberFunctionOfTheScreen) {
    struct Screen {
        std::vector<std::string> calls;
        void done() { calls.push_back("done"); }
        void doneWith(Node* n) { calls.push_back("with " + std::to_string(n->tag())); }
    } screen;
    node->setTag(7);
    // Both calls take no time and so run in frame 30, in order. The second member takes a node and
    // receives the one running the action, hence the 7 from its tag.
    node->runAction(sequence(delayTime(0.5f), call(&screen, &Screen::done), call(&screen, &Screen::doneWith)));
    step(29);
    EXPECT_TRUE(screen.calls.empty());
    step();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"done", "with 7"}));
}

TEST_F(ActionTest, RotateToTakesTheShorterWayRound) {
    struct Case {
        float from, to, midway;
    };
    // The midway value shows which way the turn went: from 0 to 270 it goes back by 90 and passes
    // -45. A start beyond a full turn is brought within one first, so 720 counts as 0 and the
    // middle on the way to 90 is 45, not 765.
    const Case cases[] = {{350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {720, 90, 45}, {-90, 80, -5}};
    for (const Case& c : cases) {
        Node* n = scene->addChild(Node::create());
        n->setRotation(c.from);
        n->runAction(rotateTo(1.0f, c.to));
        step(30);
        EXPECT_NEAR(n->rotation(), c.midway, 0.01) << c.from << " -> " << c.to;
        step(30);
        // The final value is the angle as given, even when the shorter way ends on another number:
        // 10 to 350 runs down towards -10 but must read 350.
        EXPECT_EQ(n->rotation(), c.to);
    }
}

TEST_F(ActionTest, JumpRisesByItsHeightHalfWayThroughEachJump) {
    // Two jumps in 60 frames take 30 each, so the tops lie at frames 15 and 45, while x grows
    // evenly across both jumps.
    node->runAction(jumpBy(1.0f, {100, 0}, 40, 2));
    step(15);  // t = 0.25: the top of the first jump
    EXPECT_NEAR(node->positionX(), 25, 1e-3);
    EXPECT_NEAR(node->positionY(), 40, 1e-3);
    step(15);  // t = 0.5: back on the ground
    EXPECT_NEAR(node->positionY(), 0, 1e-3);
    step(30);
    EXPECT_EQ(node->position(), Vec2(100, 0));
}

TEST_F(ActionTest, ScaleByAndMoveByAreRelativeToTheStart) {
    node->setScale(2);
    node->setPosition(5, 5);
    // Scaling multiplies and moving adds: 2 times 1.5 is 3, and (5, 5) plus (10, -5) is (15, 0).
    node->runAction(sequence(scaleBy(0.5f, 1.5f), moveBy(0.5f, {10, -5})));
    step(60);
    EXPECT_EQ(node->scale(), 3);
    EXPECT_EQ(node->position(), Vec2(15, 0));
}

TEST_F(ActionTest, InstantActionsShowHideAndFlip) {
    Sprite* s = scene->addChild(Sprite::create());
    // Neither step takes time, so a single frame is enough for both.
    s->runAction(sequence(hide(), flipX(true)));
    step();
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(s->isFlipX());
    s->runAction(show());
    step();
    EXPECT_TRUE(s->isVisible());
}

TEST_F(ActionTest, EasedActionsLandOnTheirEndValue) {
    using Wrap = ActionPtr (*)(ActionPtr);
    // The table holds plain function pointers. Lambdas that capture nothing convert to that type,
    // which lets wrappers with a second argument, such as a rate, stand beside the others.
    const Wrap wraps[] = {easeBounceIn,
                          easeBounceOut,
                          [](ActionPtr a) { return easeElasticOut(std::move(a)); },
                          easeBackIn,
                          easeBackOut,
                          easeBackInOut,
                          [](ActionPtr a) { return easeIn(std::move(a), 2); },
                          [](ActionPtr a) { return easeOut(std::move(a), 3); },
                          [](ActionPtr a) { return easeInOut(std::move(a), 2); }};
    std::vector<Node*> nodes;
    for (Wrap wrap : wraps) {
        Node* n = scene->addChild(Node::create());
        n->setPosition(1.1f, 2.2f);
        n->runAction(wrap(moveTo(1.3f, {333.3f, -44.4f})));
        nodes.push_back(n);
    }
    // 1.3 s is 78 frames. Curves that overshoot or bounce on the way must still finish on the
    // exact target and leave the running list in that frame.
    step(78);
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->position(), Vec2(333.3f, -44.4f)) << "easing " << i;
        EXPECT_EQ(nodes[i]->numberOfRunningActions(), 0u) << "easing " << i;
    }
}

TEST_F(ActionTest, EasingCurvesFollowTheirFormulas) {
    struct Point {
        const char* name;
        float (*curve)(float);
        float t, expected;
    };
    // Expected values are written out as formulas, one for each tested piece. At 0.5 bounceOut is
    // in its second piece and gives 0.765625; backIn gives about -0.088 and backOut about 1.088,
    // so callers must expect values outside 0 to 1. The bounceIn entry is checked through its
    // mirror, 1 - bounceOut(1 - t).
    const Point points[] = {
        {"bounceOut start", ease::bounceOut, 0, 0},
        {"bounceOut first piece", ease::bounceOut, 0.2f, 7.5625f * 0.04f},
        {"bounceOut second piece", ease::bounceOut, 0.5f,
         7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {"bounceOut last piece", ease::bounceOut, 0.95f,
         7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
        {"bounceOut end", ease::bounceOut, 1, 1},
        {"bounceIn mirrors bounceOut", ease::bounceIn, 0.3f, 1 - ease::bounceOut(0.7f)},
        {"backIn dips below 0", ease::backIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"backIn end", ease::backIn, 1, 1},
        {"backOut overshoots", ease::backOut, 0.5f, 0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
        {"backOut end", ease::backOut, 1, 1},
        {"backInOut middle", ease::backInOut, 0.5f, 0.5f},
        {"backInOut end", ease::backInOut, 1, 1},
    };
    for (const Point& p : points) EXPECT_NEAR(p.curve(p.t), p.expected, 1e-5) << p.name;

    EXPECT_EQ(ease::elasticOut(0, 0.3f), 0);
    // The formula below would give about 1.0005 here, because 2 to the power -10 times sin(30
    // degrees) is still left over. The end therefore has to be exactly 1 by itself, or an eased
    // action would miss its target.
    EXPECT_EQ(ease::elasticOut(1, 0.3f), 1);
    const float t = 0.3f, period = 0.3f;
    EXPECT_NEAR(ease::elasticOut(t, period),
                std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 6.2831853f / period) + 1, 1e-5);
}

TEST_F(ActionTest, RemovingTheNodeFromItsOwnCallbackIsSafe) {
    bool later = false;
    // The callback runs in frame 6, while the sequence that called it is still being stepped. The
    // delay and the last callback must not run after that, and the test no longer touches node.
    node->runAction(sequence(moveBy(0.1f, {1, 0}), callFunc([this] { node->removeFromParent(); }), delayTime(0.5f),
                             callFunc([&] { later = true; })));
    // A second action on the same node, so that the removal also has to clear one other than the
    // action calling it. The total of 0 at the end covers both.
    node->runAction(repeatForever(rotateBy(1, 90)));
    step(6);
    EXPECT_EQ(scene->childrenCount(), 0u);
    step(60);
    EXPECT_FALSE(later);
    EXPECT_EQ(engine().actions().totalCount(), 0u);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOutAtTheEndOfItsSequence) {
    node->runAction(sequence(fadeOut(0.5f), removeSelf()));
    step(29);
    EXPECT_EQ(scene->childrenCount(), 1u);
    step();
    EXPECT_EQ(scene->childrenCount(), 0u);
}

TEST_F(ActionTest, StoppingAllActionsFromACallbackEndsTheSequenceAtOnce) {
    int after = 0;
    node->runAction(
        sequence(callFunc([this] { node->stopAllActions(); }), callFunc([&] { ++after; }), moveBy(1, {10, 0})));
    // Added after the sequence, so the callback in frame 1 stops it before it has moved the node
    // at all; y stays 0.
    node->runAction(moveBy(1, {0, 10}));
    step(60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionCanStopItselfByTagAndStartAnother) {
    // The callback stops the very action that is running it and then adds a new one to the same
    // node. If the loop lived on, it would start another move every 0.1 s and the node would end
    // beyond 10.
    Action* a = node->runAction(repeatForever(sequence(delayTime(0.1f), callFunc([this] {
                                                           node->stopActionByTag(5);
                                                           node->runAction(moveBy(0.5f, {10, 0}));
                                                       }))));
    // The returned pointer is used only until the first step, since the action stops itself in
    // frame 6.
    a->setTag(5);
    EXPECT_EQ(node->getActionByTag(5), a);
    // Six frames of delay, then the 30 frames of the move, which first advances in the frame after
    // it was started.
    step(6 + 30);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->position(), Vec2(10, 0));
}

TEST_F(ActionTest, PauseAndResumeHoldOnlyThisNodesActionsAndTimers) {
    Node* child = node->addChild(Node::create());
    node->runAction(moveBy(1, {60, 0}));
    child->runAction(moveBy(1, {60, 0}));
    step(30);
    // Paused time is not made up later: the node stands at 30 for half a second and needs 30 more
    // frames after resuming to reach 60.
    node->pauseSchedulerAndActions();
    step(30);
    EXPECT_FLOAT_EQ(node->positionX(), 30);
    EXPECT_EQ(child->positionX(), 60);  // children keep going
    node->resumeSchedulerAndActions();
    step(30);
    EXPECT_EQ(node->positionX(), 60);
}

// The pass keeps what it steps of a running action beside the action's place
// in the frame's order. Whatever moves those places during a run, from a
// callback earlier in the same pass (actions before it stopped and swept
// away, so many run that the order is moved elsewhere in memory, its
// neighbours paused and resumed), leaves its motion frame for frame what it
// is on a node stepped before anything happens.
TEST_F(ActionTest, AMotionGoesOnExactlyWhileTheActionsAroundItComeAndGo) {
    // Builds a new tree on each call, so the two nodes share no action state. The longest branch
    // lasts 1.4 s, or 84 frames, so the 130 frames watched include a restart of the whole loop.
    auto motion = [] {
        return repeatForever(spawn(sequence(moveBy(0.7f, {40, 3}), moveBy(0.7f, {-40, -3})),
                                   sequence(scaleTo(0.45f, 1.3f), scaleTo(0.45f, 1.0f)),
                                   sequence(rotateTo(0.6f, 35), fadeTo(0.6f, 20))));
    };
    const struct {
        const char* what;
        std::function<void(Node* around)> disturb;  // every 40 frames, ahead of the motion in the pass
    } cases[] = {
        {"the actions run before it stopped", [](Node* around) { around->stopAllActions(); }},
        {"many more run",
         [](Node* around) {
             // Lasting 5 s, or 300 frames, none of these ends during a case, so each call adds 300
             // to those already running.
             for (int i = 0; i < 300; ++i) around->runAction(moveBy(5, {1, 0}));
         }},
        {"the actions before it paused and resumed",
         [](Node* around) {
             around->pauseSchedulerAndActions();
             around->runAction(moveBy(1, {1, 1}));
             around->resumeSchedulerAndActions();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the pass: the same motion alone, the actions around, then the motion watched.
        Node* alone = scene->addChild(Node::create());
        alone->runAction(motion());
        Node* around = scene->addChild(Node::create());
        // These last 180 frames, longer than the 130 watched, so they do not end on their own.
        // With 20 on each side of the callback, it disturbs both actions already stepped in this
        // pass and actions still to come.
        for (int i = 0; i < 20; ++i) around->runAction(moveBy(3, {1, 0}));
        // The callback is itself an action of this node. Stopping everything therefore stops it
        // too and that case fires once, in frame 40, while the others fire again in frames 80 and
        // 120.
        around->runAction(repeatForever(sequence(delayTime(40.0f / 60), callFunc([&] { c.disturb(around); }))));
        for (int i = 0; i < 20; ++i) around->runAction(moveBy(3, {1, 0}));
        Node* watched = scene->addChild(Node::create());
        watched->runAction(motion());
        for (int frame = 1; frame <= 130; ++frame) {
            step();
            // Compared exactly, because both nodes get the same steps from the same start. The
            // assertion ends the test at the first frame that differs, before later differences
            // bury it.
            ASSERT_EQ(watched->position(), alone->position()) << "frame " << frame;
            ASSERT_EQ(watched->scaleX(), alone->scaleX()) << "frame " << frame;
            ASSERT_EQ(watched->rotation(), alone->rotation()) << "frame " << frame;
            ASSERT_EQ(watched->opacity(), alone->opacity()) << "frame " << frame;
        }
        // Clears this case's nodes so that the next one builds its own order of actions.
        around->removeFromParent();
        watched->removeFromParent();
        alone->removeFromParent();
        step();
    }
}

// The pass steps the leaves of many trees from copies of its own; each tree,
// stepped alone by its own step on a node outside any scene, must give the
// same geometry bit for bit in every frame, each leaf kind on its own place.
TEST_F(ActionTest, ThePassGivesWhatEachTreesOwnStepGives) {
    const struct {
        const char* what;
        // Called twice for each case: one tree goes to the engine's pass and the other is stepped
        // by hand.
        std::function<ActionPtr()> make;
    } cases[] = {
        {"moves",
         [] {
             return sequence(moveBy(0.7f, {40.3f, -3.1f}), moveTo(0.4f, {-9.7f, 12.5f}));
         }},
        {"scales of two factors", [] { return sequence(scaleTo(0.5f, 1.3f, 0.7f), scaleBy(0.35f, 0.9f)); }},
        {"skews", [] { return sequence(skewBy(0.45f, 8.3f, -4.1f), skewTo(0.3f, -2, 6)); }},
        {"rotations", [] { return sequence(rotateTo(0.55f, 300), rotateBy(0.4f, -77.7f)); }},
        {"three at once, for ever",
         [] {
             // The first steps of the three branches end in frames 42, 27 and 36, so the leaves
             // change over at different times.
             return repeatForever(spawn(sequence(moveBy(0.7f, {40, 3}), moveBy(0.7f, {-40, -3})),
                                        sequence(scaleTo(0.45f, 1.3f), scaleTo(0.45f, 1.0f)),
                                        sequence(rotateTo(0.6f, 35), skewTo(0.6f, 3, 1))));
         }},
        {"three of one length at once, for ever",
         [] {
             // Here the three branches change over together, in frames 30 and 60.
             return repeatForever(spawn(sequence(moveBy(0.5f, {40, 3}), moveBy(0.5f, {-40, -3})),
                                        sequence(scaleTo(0.5f, 1.3f), scaleTo(0.5f, 1.0f)),
                                        sequence(rotateTo(0.5f, 35), skewTo(0.5f, 3, 1))));
         }},
        {"two of one length, then one goes on alone",
         [] {
             // The move and the scale end in frame 30, and the rotation goes on alone to frame 48.
             return spawn(moveBy(0.5f, {13, 7}), scaleTo(0.5f, 1.2f), rotateBy(0.8f, 40));
         }},
        {"one length, clocks apart",
         [] {
             // Both branches have steps of 0.6 s, but the scales start theirs 0.25 s, or 15
             // frames, later. Leaves of equal length must still keep their own elapsed times.
             return spawn(sequence(moveBy(0.6f, {13, 7}), moveBy(0.6f, {-13, -7})),
                          sequence(scaleTo(0.25f, 1.2f), scaleTo(0.6f, 0.8f), scaleTo(0.6f, 1)));
         }},
        {"a move beside a fade",
         [] {
             return spawn(moveBy(0.8f, {13, 7}), fadeTo(0.5f, 30));
         }},
        {"a move longer than a minute",
         [] {
             return spawn(moveBy(70, {900, -300}), rotateBy(65, 1000));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* run = scene->addChild(Node::create());
        run->setPosition(3.3f, 4.4f);
        run->runAction(c.make());
        auto alone = Node::create();
        // The start must match the other node's, because float rounding in a relative move depends
        // on it and the comparison allows no tolerance.
        alone->setPosition(3.3f, 4.4f);
        ActionPtr own = c.make();
        // The node is in no scene, so the test must start and step this tree itself. It is
        // declared after the node and so is destroyed before it.
        own->start(alone.get());
        for (int frame = 1; frame <= 200; ++frame) {
            // The finite cases but the last end before frame 200, and stepping goes on past that
            // point. A finished tree must then leave the node where it is, as the engine does.
            own->step(1.0f / 60);
            step();
            ASSERT_EQ(run->position(), alone->position()) << "frame " << frame;
            ASSERT_EQ(run->scaleX(), alone->scaleX()) << "frame " << frame;
            ASSERT_EQ(run->scaleY(), alone->scaleY()) << "frame " << frame;
            ASSERT_EQ(run->skewX(), alone->skewX()) << "frame " << frame;
            ASSERT_EQ(run->skewY(), alone->skewY()) << "frame " << frame;
            ASSERT_EQ(run->rotation(), alone->rotation()) << "frame " << frame;
            ASSERT_EQ(run->opacity(), alone->opacity()) << "frame " << frame;
        }
        run->removeFromParent();
        step();
    }
}

// Past some thousands of running actions the pass asks for what it reads
// ahead of stepping it; every action still gets its own tree's values, the
// held ones stay and the stopped ones stop where they were.
TEST_F(ActionTest, APassOverManyActionsGivesWhatEachTreesOwnStepGives) {
    // Watching one node in 97 gives 207 samples. Since 97 shares no factor with 5, 7 or 13, they
    // include held nodes, stopped nodes and all 13 motion lengths.
    constexpr int kNodes = 20000, kWatchEvery = 97, kFrames = 70;
    auto motion = [](int k) {
        // Lengths run from 0.3 s to 0.9 s in 13 sizes, so neighbouring trees change over in
        // different frames.
        const float way = 0.3f + float(k % 13) / 20;
        return repeatForever(spawn(sequence(moveBy(way, {40, 3}), moveBy(way, {-40, -3})),
                                   sequence(scaleTo(way * 0.7f, 1.3f), scaleTo(way * 0.7f, 1.0f)),
                                   sequence(rotateTo(way * 1.3f, 35), skewTo(way, 3, 1))));
    };
    std::vector<Node*> nodes;
    std::vector<std::pair<int, std::unique_ptr<Node>>> alone;
    std::vector<ActionPtr> own;
    for (int k = 0; k < kNodes; ++k) {
        Node* n = scene->addChild(Node::create());
        n->setPosition(float(k % 100), float(k / 100));
        n->runAction(motion(k));
        nodes.push_back(n);
        if (k % kWatchEvery == 0) {
            auto copy = Node::create();
            copy->setPosition(n->position());
            own.push_back(motion(k));
            own.back()->start(copy.get());
            // Moving the unique_ptr, or growing the vector, leaves the node itself in place, so
            // the pointer given to start() stays valid.
            alone.emplace_back(k, std::move(copy));
        }
    }
    for (int k = 0; k < kNodes; k += 5) nodes[size_t(k)]->pauseSchedulerAndActions();
    for (int frame = 1; frame <= kFrames; ++frame) {
        // Stopping comes before this frame's step, so stopped nodes have had 34 steps when they
        // halt.
        if (frame == kFrames / 2)
            for (int k = 1; k < kNodes; k += 7) nodes[size_t(k)]->stopAllActions();
        step();
        for (size_t i = 0; i < alone.size(); ++i) {
            const int k = alone[i].first;
            // Must mirror the pause and stop loops above, including >= for the frame of the stop.
            // Otherwise the hand-stepped copies would get a different number of steps from the
            // nodes they are compared with.
            const bool held = k % 5 == 0, stopped = k % 7 == 1 && frame >= kFrames / 2;
            if (!held && !stopped) own[i]->step(1.0f / 60);
        }
    }
    for (size_t i = 0; i < alone.size(); ++i) {
        const Node& run = *nodes[size_t(alone[i].first)];
        const Node& by = *alone[i].second;
        SCOPED_TRACE(alone[i].first);
        EXPECT_EQ(run.position(), by.position());
        EXPECT_EQ(run.scaleX(), by.scaleX());
        EXPECT_EQ(run.rotation(), by.rotation());
        EXPECT_EQ(run.skewX(), by.skewX());
    }
}

// Outside a scene the actions are counted but not advanced. Leaving the inner block destroys the
// sprite, and the total of 0 shows that its actions went with it.
TEST_F(ActionTest, ANodeNeverAddedHoldsItsActionsAndOwnsThem) {
    {
        auto loose = Sprite::create();
        loose->runAction(moveTo(0.5f, {100, 100}));
        loose->runAction(repeatForever(rotateBy(1, 360)));
        step(60);
        EXPECT_EQ(loose->position(), Vec2(0, 0));
        EXPECT_EQ(loose->numberOfRunningActions(), 2u);
    }
    EXPECT_EQ(engine().actions().totalCount(), 0u);
    step(10);  // nothing dangles
}

TEST_F(ActionTest, ActionsStartWhenTheNodeEntersAndPauseWhenItLeaves) {
    auto loose = Node::create();
    loose->runAction(moveBy(1, {60, 0}));
    step(10);
    // The 10 frames before this do not count. The move begins here and has reached 30 after the
    // next 30 frames.
    Node* added = node->addChild(std::move(loose));
    step(30);
    EXPECT_FLOAT_EQ(added->positionX(), 30);
    // The node changes owner but stays the same object, so added remains usable after it is put
    // back. Time spent outside the tree is not caught up.
    std::unique_ptr<Node> out = added->detachFromParent();
    step(30);
    EXPECT_FLOAT_EQ(out->positionX(), 30);
    node->addChild(std::move(out));
    step(30);
    EXPECT_EQ(added->positionX(), 60);
}

TEST_F(ActionTest, ClonedActionsRunIndependently) {
    ActionPtr original = sequence(moveBy(0.5f, {10, 0}), scaleTo(0.5f, 2));
    Node* other = scene->addChild(Node::create());
    node->runAction(original->clone());
    step(30);
    // The original starts here from the beginning, although its clone is already half done. With
    // shared progress, this node could miss part of the move.
    other->runAction(std::move(original));
    step(60);
    EXPECT_EQ(node->position(), Vec2(10, 0));
    EXPECT_EQ(other->position(), Vec2(10, 0));
    EXPECT_EQ(other->scale(), 2);
}

// --- Frame animation ------------------------------------------------------------

class AnimateTest : public ActionTest {
protected:
    Sprite* sprite = nullptr;
    void SetUp() override {
        // The base comes first, because the sprite needs the scene it creates. The pictures are
        // written before the sprite that names one of them.
        ActionTest::SetUp();
        for (const char* name : {"base.png", "f0.png", "f1.png", "f2.png"}) writePicture(name, 8, 8);
        sprite = scene->addChild(Sprite::create("base.png"));
    }
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndTheFirstAtOnce) {
    Animation a;
    a.frames = {"f0.png", "f1.png", "f2.png"};
    a.delayPerFrame = 0.1f;
    sprite->runAction(animate(a));
    // Checked before any step: starting the animation already shows the first picture.
    EXPECT_EQ(sprite->picture(), "f0.png");
    std::vector<std::string> seen;
    for (int i = 0; i < 18; ++i) {
        step();
        seen.push_back(sprite->picture());
    }
    // At 0.1 s a picture stays for 6 frames. Seen after each step, the first has 5 entries, as the
    // sixth step already reaches 0.1 s. The second has 6, and the last has 7, because it stays on
    // when the animation ends in step 18.
    const std::vector<std::string> expected = {"f0.png", "f0.png", "f0.png", "f0.png", "f0.png", "f1.png",
                                               "f1.png", "f1.png", "f1.png", "f1.png", "f1.png", "f2.png",
                                               "f2.png", "f2.png", "f2.png", "f2.png", "f2.png", "f2.png"};
    EXPECT_EQ(seen, expected);
}

TEST_F(AnimateTest, LoopsRepeatTheListAndTheOriginalPictureComesBack) {
    Animation a;
    a.frames = {"f0.png", "f1.png"};
    a.delayPerFrame = 0.5f;
    a.loops = 2;
    a.restoreOriginalFrame = true;
    sprite->runAction(animate(a));
    // Two pictures of 0.5 s shown twice make 120 frames. The steps add up to 90 + 1 + 29 = 120, so
    // the original picture must be back in the very frame the animation ends.
    step(90);  // 1.5 s: the second loop's second frame
    EXPECT_EQ(sprite->picture(), "f1.png");
    step(1);
    EXPECT_EQ(sprite->picture(), "f1.png");
    step(29);
    EXPECT_EQ(sprite->picture(), "base.png");
}

}  // namespace
