// Timers on the simulated clock: keyed by (target, operation), at most one per key.
#include <algorithm>
#include <functional>

#include "EngineTestFixture.h"
#include "TestNodes.h"

using namespace engine;

namespace {

// Notes the frame of every call.
class Probe : public Layer {
public:
    std::vector<unsigned long long> fires;
    std::vector<unsigned long long> otherFires;
    // Runs inside tick(), which lets a test schedule or cancel timers while the scheduler is in
    // the middle of a frame.
    std::function<void(Probe&)> onFire;
    void tick() {
        // The frame is noted before onFire runs, so a callback that looks at fires.size() counts
        // the current call too.
        fires.push_back(Engine::current().director().frameCount());
        if (onFire) onFire(*this);
    }
    void other() { otherFires.push_back(Engine::current().director().frameCount()); }
};

// One row of the timer table: a script of calls made between frames, and the frames in which
// tick() must then run.
struct TimerCase {
    const char* name;
    // Steps: (frame after which it runs, what it does); frame 0 is before the first step.
    std::vector<std::pair<int, std::function<void(Probe&)>>> script;
    // Number of steps to run; making it larger than the last expected frame shows that nothing
    // fires afterwards.
    int frames;
    // The complete list of firing frames, so an extra call fails a case just as a missing one
    // does.
    std::vector<unsigned long long> fires;
};

// GoogleTest finds this overload by argument type and prints the name of a failing case instead of
// its raw bytes.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerRule : public EngineTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerRule, FiresInTheExpectedFrames) {
    const TimerCase& c = GetParam();
    auto scene = Scene::create();
    // The scene owns the probe; the raw pointer stays good because the scene keeps running for the
    // whole test.
    Probe* probe = scene->addChild(std::make_unique<Probe>());
    director().runWithScene(std::move(scene));
    // Pass n acts after n frames have run and before frame n + 1. A script entry at 59 can thus
    // still cancel a timer that is due in frame 60.
    for (int frame = 0; frame <= c.frames; ++frame) {
        for (auto& [at, what] : c.script)
            if (at == frame) what(*probe);
        // The last pass runs its script entries without a step, which keeps the total at c.frames.
        if (frame < c.frames) step();
    }
    EXPECT_EQ(probe->fires, c.fires) << c.name;
}

const TimerCase kTimerCases[] = {
    {"once after 1 s fires in the 60th frame", {{0, [](Probe& p) { p.scheduleOnce(&Probe::tick, 1.0f); }}}, 120, {60}},
    {"once after 1.3 s fires in frame 78", {{0, [](Probe& p) { p.scheduleOnce(&Probe::tick, 1.3f); }}}, 120, {78}},
    {"once with delay 0 fires in the next frame", {{0, [](Probe& p) { p.scheduleOnce(&Probe::tick, 0); }}}, 5, {1}},
    {"scheduled between frames 10 and 11 counts from frame 11",
     {{10, [](Probe& p) { p.scheduleOnce(&Probe::tick, 0.5f); }}},
     60,
     {40}},
    {"a pending one-shot scheduled again keeps its first time",
     {{0, [](Probe& p) { p.scheduleOnce(&Probe::tick, 1.0f); }},
      {30, [](Probe& p) { p.scheduleOnce(&Probe::tick, 1.0f); }}},
     150,
     {60}},
    {"a pending one-shot is not turned into a repeating timer",
     {{0, [](Probe& p) { p.scheduleOnce(&Probe::tick, 0.5f); }},
      {10, [](Probe& p) { p.schedule(&Probe::tick, 0.25f); }}},
     120,
     {30}},
    {"repeating every 0.5 s keeps its rhythm",
     {{0, [](Probe& p) { p.schedule(&Probe::tick, 0.5f); }}},
     90,
     {30, 60, 90}},
    {"a running repeating timer takes the new interval and keeps its elapsed time",
     {{0, [](Probe& p) { p.schedule(&Probe::tick, 1.0f); }}, {30, [](Probe& p) { p.schedule(&Probe::tick, 0.5f); }}},
     90,
     {31, 60, 90}},
    {"a repeating timer faster than the frame fires once a frame",
     {{0, [](Probe& p) { p.schedule(&Probe::tick, 0.001f); }}},
     3,
     {1, 2, 3}},
    {"interval 0 fires every frame", {{0, [](Probe& p) { p.schedule(&Probe::tick, 0); }}}, 3, {1, 2, 3}},
    {"unscheduled before it is due never fires",
     {{0, [](Probe& p) { p.scheduleOnce(&Probe::tick, 1.0f); }}, {59, [](Probe& p) { p.unschedule(&Probe::tick); }}},
     120,
     {}},
    {"scheduled again after all of the node's timers were cancelled starts over",
     {{0, [](Probe& p) { p.schedule(&Probe::tick, 1.0f); }},
      {30,
       [](Probe& p) {
           p.unscheduleAllTimers();
           p.scheduleOnce(&Probe::tick, 1.0f);
       }}},
     150,
     {90}},
    {"scheduled again after it fired starts over",
     {{0, [](Probe& p) { p.scheduleOnce(&Probe::tick, 0.5f); }},
      {30, [](Probe& p) { p.scheduleOnce(&Probe::tick, 0.5f); }}},
     90,
     {30, 60}},
};

INSTANTIATE_TEST_SUITE_P(Scheduler, TimerRule, ::testing::ValuesIn(kTimerCases));

class SchedulerTest : public EngineTest {
protected:
    // Owned by the running scene; after a test removes the node and the frame ends, this pointer
    // must not be used.
    Probe* probe = nullptr;
    void SetUp() override {
        auto scene = Scene::create();
        probe = scene->addChild(std::make_unique<Probe>());
        director().runWithScene(std::move(scene));
    }
};

TEST_F(SchedulerTest, OneShotCanScheduleItselfAgainFromItsCallback) {
    // By the time the callback runs, the timer that fired no longer counts as pending, so the same
    // key is accepted again. The third call sees a size of 3 and stops the chain.
    probe->onFire = [](Probe& p) {
        if (p.fires.size() < 3) p.scheduleOnce(&Probe::tick, 0.5f);
    };
    probe->scheduleOnce(&Probe::tick, 0.5f);
    // Far more than the 90 frames needed, so that a fourth call would show.
    step(200);
    EXPECT_EQ(probe->fires, (std::vector<unsigned long long>{30, 60, 90}));
}

// What a callback last did to its own operation holds: armed again with a
// new callable, cancelled again, or armed a third time.
TEST_F(SchedulerTest, AOneShotArmedAgainFromItsCallbackRunsWhatItWasLastGiven) {
    std::vector<std::string> calls;
    const TimerKey key = TimerKey::number(7);
    auto note = [&](std::string what) { calls.push_back(what + " " + std::to_string(director().frameCount())); };
    probe->scheduleTimer(
        key,
        [&] {
            note("first");
            probe->scheduleTimer(
                key, [&] { note("second"); }, 0.5f, false);
        },
        0.5f, false);
    step(90);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 30", "second 60"}));

    calls.clear();
    probe->scheduleTimer(
        key,
        [&] {
            note("armed then cancelled");
            probe->scheduleTimer(
                key, [&] { note("never"); }, 0.1f, false);
            probe->unscheduleTimer(key);
        },
        0.1f, false);
    step(30);
    EXPECT_FALSE(probe->isTimerScheduled(key));

    probe->scheduleTimer(
        key,
        [&] {
            note("armed, cancelled, armed");
            probe->scheduleTimer(
                key, [&] { note("never"); }, 0.1f, false);
            probe->unscheduleTimer(key);
            probe->scheduleTimer(
                key, [&] { note("third"); }, 0.1f, false);
            probe->unscheduleAllTimers();
            probe->scheduleTimer(
                key, [&] { note("fourth"); }, 0.1f, false);
        },
        0.1f, false);
    step(30);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"armed then cancelled 96", "armed, cancelled, armed 126", "fourth 132"}));
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
}

// Both timers are due in frame 6, as 0.1 * 60 = 6. The first callback cancels both, so the
// scheduler must notice in mid-frame that the second one is gone.
TEST_F(SchedulerTest, UnschedulingItselfOrAnotherFromACallbackIsSafe) {
    probe->onFire = [](Probe& p) {
        p.unschedule(&Probe::tick);
        p.unschedule(&Probe::other);
    };
    probe->schedule(&Probe::tick, 0.1f);
    probe->schedule(&Probe::other, 0.1f);  // due in the same frame, after tick
    step(60);
    EXPECT_EQ(probe->fires, (std::vector<unsigned long long>{6}));
    EXPECT_TRUE(probe->otherFires.empty());
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, ATimerScheduledInsideACallbackFirstAdvancesNextFrame) {
    // With a delay of 0 this could run in the same frame if the scheduler also went through timers
    // added during the pass; it must wait for the next one.
    probe->onFire = [](Probe& p) { p.scheduleOnce(&Probe::other, 0); };
    probe->scheduleOnce(&Probe::tick, 0);
    step(3);
    EXPECT_EQ(probe->fires, (std::vector<unsigned long long>{1}));
    EXPECT_EQ(probe->otherFires, (std::vector<unsigned long long>{2}));
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersInOrderOfScheduling) {
    JournalPtr journal = makeJournal();
    // Writes its update and its timer call into one shared journal, so that the order between two
    // nodes can be compared.
    struct Updater : Layer {
        JournalPtr j;
        std::string n;
        Updater(JournalPtr journal, std::string name) : j(std::move(journal)), n(std::move(name)) {}
        void update(float) override { j->push_back(n + " update"); }
        void fire() { j->push_back(n + " timer"); }
    };
    Scene* scene = director().runningScene();
    auto* b = scene->addChild(std::make_unique<Updater>(journal, "b"));
    auto* a = scene->addChild(std::make_unique<Updater>(journal, "a"));
    // The timers are scheduled before the updates on purpose: the updates must come first all the
    // same.
    b->scheduleOnce(&Updater::fire, 0);
    a->scheduleOnce(&Updater::fire, 0);
    b->scheduleUpdate();
    a->scheduleUpdate();
    step();
    // Within each group b leads because it was scheduled first.
    EXPECT_EQ(*journal, (Journal{"b update", "a update", "b timer", "a timer"}));
}

// The frames add up as 30 before the pause and 29 after it, which is one short of 60; the 100
// paused frames count for nothing, and the next step fires.
TEST_F(SchedulerTest, PausedTargetsTimersDoNotAdvance) {
    probe->scheduleOnce(&Probe::tick, 1.0f);
    step(30);
    probe->pauseSchedulerAndActions();
    step(100);
    EXPECT_TRUE(probe->fires.empty());
    probe->resumeSchedulerAndActions();
    step(29);
    EXPECT_TRUE(probe->fires.empty());
    step(1);
    EXPECT_EQ(probe->fires.size(), 1u);
}

TEST_F(SchedulerTest, TimersOfANodeOutsideTheRunningTreeWait) {
    auto loose = std::make_unique<Probe>();
    // A node outside the tree accepts a timer, but the delay does not start to run down until the
    // node is in the running scene.
    loose->scheduleOnce(&Probe::tick, 0.5f);
    step(60);
    EXPECT_TRUE(loose->fires.empty());
    Probe* added = director().runningScene()->addChild(std::move(loose));
    step(30);
    // The 60 frames spent outside do not count, so the half second ends in frame 60 + 30 = 90.
    EXPECT_EQ(added->fires, (std::vector<unsigned long long>{90}));
}

TEST_F(SchedulerTest, RemovedNodeTakesItsTimersAndUpdateWithIt) {
    // Leaves the node with both a timer and an update when it is removed, as both refer to it and
    // have to go.
    probe->schedule(&Probe::tick, 0.1f);
    probe->scheduleUpdate();
    probe->removeFromParent();
    step(2);  // destroyed at the end of the first frame
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
    step(60);  // nothing left that points at it (ASan would see it)
}

// A one-shot effect that removes itself when it ends, from its own update:
// its timer due in the same frame is held, and it goes at the end of the frame.
TEST_F(SchedulerTest, ANodeThatRemovesItselfFromItsUpdateGoesAtTheEndOfTheFrame) {
    class Effect : public Probe {
    public:
        void update(float) override { removeFromParent(); }
    };
    int fired = 0;
    Effect* effect = director().runningScene()->addChild(std::make_unique<Effect>());
    effect->scheduleUpdate();
    effect->scheduleTimer(
        TimerKey::number(1), [&fired] { ++fired; }, 1.0f / 60, false);
    step();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(director().runningScene()->childrenCount(), 1u);  // the probe alone
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
    step(10);
    EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, KeysByNumberAreSeparateFromMemberFunctions) {
    int calls = 0;
    probe->scheduleTimer(
        TimerKey::number(7), [&] { ++calls; }, 0.5f, false);
    probe->scheduleTimer(
        TimerKey::number(7), [&] { calls += 100; }, 0.1f, false);  // pending: nothing added
    probe->scheduleOnce(&Probe::tick, 0.5f);
    EXPECT_TRUE(probe->isTimerScheduled(TimerKey::number(7)));
    EXPECT_FALSE(probe->isTimerScheduled(TimerKey::number(8)));
    step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(probe->fires.size(), 1u);
}

// A node with many timers finds them through an index instead of its own
// list; the rule of one timer per operation holds on both sides of the switch.
TEST_F(SchedulerTest, ANodeWithManyTimersKeepsOneTimerPerOperation) {
    std::vector<int> fired;
    auto arm = [&](int k, float delay) {
        probe->scheduleTimer(
            TimerKey::number(k), [&fired, k] { fired.push_back(k); }, delay, false);
    };
    for (int k = 0; k < 20; ++k) arm(k, 0.5f);
    arm(3, 0.1f);  // pending: its first time stays
    probe->unscheduleTimer(TimerKey::number(5));
    EXPECT_EQ(engine().scheduler().timerCount(), 19u);
    EXPECT_FALSE(probe->isTimerScheduled(TimerKey::number(5)));
    EXPECT_TRUE(probe->isTimerScheduled(TimerKey::number(19)));
    probe->pauseSchedulerAndActions();
    step(60);
    EXPECT_TRUE(fired.empty());
    probe->resumeSchedulerAndActions();
    step(30);
    EXPECT_EQ(fired.size(), 19u);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 3), 1);
    // Down to a few, then many again: the same operation is still found.
    for (int k = 0; k < 12; ++k) arm(k, 1.0f);
    for (int k = 0; k < 10; ++k) probe->unscheduleTimer(TimerKey::number(k));
    for (int k = 0; k < 12; ++k) arm(k, 1.0f);
    EXPECT_EQ(engine().scheduler().timerCount(), 12u);
    probe->unscheduleAllTimers();
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
    step(120);
    EXPECT_EQ(fired.size(), 19u);
}

// Many timers cancelled at once are closed up after the frame; the ones that
// stay keep their order of scheduling and still answer to cancelling and
// pausing, their own and no other's.
TEST_F(SchedulerTest, TimersThatStayAfterManyAreCancelledKeepTheirOrderAndControls) {
    Probe* other = director().runningScene()->addChild(std::make_unique<Probe>());
    auto owner = [&](int k) { return k % 3 == 0 ? other : probe; };
    std::vector<int> fired;
    for (int k = 0; k < 300; ++k)
        owner(k)->scheduleTimer(
            TimerKey::number(k), [&fired, k] { fired.push_back(k); }, 1.0f, false);
    for (int k = 0; k < 200; ++k)
        if (k % 10) owner(k)->unscheduleTimer(TimerKey::number(k));
    step();  // closes them up
    other->pauseSchedulerAndActions();
    for (int k = 250; k < 300; ++k)
        if (owner(k) == probe) probe->unscheduleTimer(TimerKey::number(k));

    std::vector<int> probeKept, otherKept;
    for (int k = 0; k < 300; ++k) {
        if (k < 200 && k % 10) continue;
        if (owner(k) == other)
            otherKept.push_back(k);
        else if (k < 250)
            probeKept.push_back(k);
    }
    EXPECT_EQ(engine().scheduler().timerCount(), probeKept.size() + otherKept.size());
    step(59);
    EXPECT_EQ(fired, probeKept);
    fired.clear();
    other->resumeSchedulerAndActions();
    step(58);
    EXPECT_TRUE(fired.empty());
    step();
    EXPECT_EQ(fired, otherKept);
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
}

// Thousands of timers, every other one cancelled and its place taken by a
// new one: each fires its own callable, once, in order of scheduling.
TEST_F(SchedulerTest, ManyTimersWithCancelledOnesReplacedEachFireTheirOwnInOrder) {
    constexpr int kFirst = 1500, kMore = 750;
    std::vector<int> fired;
    auto arm = [&](int k, float delay) {
        probe->scheduleTimer(
            TimerKey::number(unsigned(k)), [&fired, k] { fired.push_back(k); }, delay, false);
    };
    for (int k = 0; k < kFirst; ++k) arm(k, 0.5f);
    for (int k = 1; k < kFirst; k += 2) probe->unscheduleTimer(TimerKey::number(unsigned(k)));
    step();
    for (int k = kFirst; k < kFirst + kMore; ++k) arm(k, 29.0f / 60);
    step(29);
    std::vector<int> expected;
    for (int k = 0; k < kFirst; k += 2) expected.push_back(k);
    for (int k = kFirst; k < kFirst + kMore; ++k) expected.push_back(k);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
}

// One-shots that arm themselves again from their callbacks, next to timers
// scheduled before and after that, due in one frame: they fire in order of
// scheduling, the re-armed one after those scheduled before it was armed
// again. The same on a node with few timers and on one with enough to be
// indexed; while its callback runs, its own operation is not scheduled.
TEST_F(SchedulerTest, OneShotsArmedAgainFromTheirCallbacksFireInOrderOfScheduling) {
    for (int padding : {0, 12}) {
        SCOPED_TRACE(padding);
        Probe* node = director().runningScene()->addChild(std::make_unique<Probe>());
        for (int k = 0; k < padding; ++k)
            node->scheduleTimer(
                TimerKey::number(100 + k), [] {}, 60.0f, false);
        Journal calls;
        auto note = [&](const std::string& what) {
            calls.push_back(what + " " + std::to_string(director().frameCount()));
        };
        std::function<void(int, int)> arm = [&](int name, int times) {
            node->scheduleTimer(
                TimerKey::number(unsigned(name)),
                [&, name, times] {
                    note(std::string(1, char('a' + name)));
                    EXPECT_FALSE(node->isTimerScheduled(TimerKey::number(unsigned(name))));
                    if (times > 1) arm(name, times - 1);
                    EXPECT_EQ(node->isTimerScheduled(TimerKey::number(unsigned(name))), times > 1);
                },
                0.5f, false);
        };
        const unsigned long long start = director().frameCount();
        arm(0, 3);            // a: due at +30, +60, +90
        node->scheduleTimer(  // b: due at +60, scheduled before a's second arming
            TimerKey::number(1), [&] { note("b"); }, 1.0f, false);
        arm(2, 2);  // c: due at +30 and +60, armed again after a
        step(30);
        node->scheduleTimer(  // d: due at +60, scheduled after a and c armed again
            TimerKey::number(3), [&] { note("d"); }, 29.5f / 60, false);
        step(60);
        auto at = [&](const char* name, unsigned long long frame) {
            return std::string(name) + " " + std::to_string(start + frame);
        };
        EXPECT_EQ(calls,
                  (Journal{at("a", 30), at("c", 30), at("b", 60), at("a", 60), at("c", 60), at("d", 60), at("a", 90)}));
        EXPECT_EQ(engine().scheduler().timerCount(), size_t(padding));
        node->unscheduleAllTimers();
        node->removeFromParent();
        step();
    }
}

// A callback that holds or cancels timers due after its own in the same frame
// stops them before they advance, however many are due together.
TEST_F(SchedulerTest, ACallbackHoldsOrCancelsTimersDueAfterItsOwnBeforeTheyAdvance) {
    Probe* held = director().runningScene()->addChild(std::make_unique<Probe>());
    Journal calls;
    auto note = [&](const std::string& what) { calls.push_back(what + " " + std::to_string(director().frameCount())); };
    probe->scheduleTimer(
        TimerKey::number(1),
        [&] {
            note("first");
            held->pauseSchedulerAndActions();
            probe->unscheduleTimer(TimerKey::number(3));
            probe->scheduleTimer(
                TimerKey::number(1), [&] { note("first again"); }, 0.5f, false);
        },
        0.5f, false);
    held->scheduleTimer(
        TimerKey::number(2), [&] { note("held"); }, 0.5f, true);
    probe->scheduleTimer(
        TimerKey::number(3), [&] { note("cancelled"); }, 0.5f, false);
    probe->scheduleTimer(
        TimerKey::number(4), [&] { note("last"); }, 0.5f, false);
    step(40);
    held->resumeSchedulerAndActions();
    step(31);
    // The held one had 29 frames of its 30 when it was held, and nothing over
    // when it fired.
    EXPECT_EQ(calls, (Journal{"first 30", "last 30", "held 41", "first again 60", "held 71"}));
}

// A callback may destroy the node of the timer that runs it.
TEST_F(SchedulerTest, AOneShotsCallbackMayDestroyItsOwnNode) {
    Probe* doomed = director().runningScene()->addChild(std::make_unique<Probe>());
    std::unique_ptr<Node> taken;
    int fired = 0;
    doomed->scheduleTimer(
        TimerKey::number(2), [] {}, 5.0f, false);
    doomed->scheduleTimer(
        TimerKey::number(1),
        [&] {
            ++fired;
            taken = doomed->detachFromParent();
            taken.reset();
        },
        0.5f, false);
    step(40);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
    step(400);
}

}  // namespace
