// Every kind of action, alone and composed, steps to the same values in every
// frame as it always has: each case's frames (the sprite's geometry, opacity,
// colour, picture, the bar's percentage, the callbacks and the number of
// running actions) are folded into one fingerprint, recorded from a run of
// the engine that stepped these trees as action objects.
#include <cstring>
#include <functional>
#include <ostream>

#include "EngineTestFixture.h"
#include "actions/Action.h"
#include "nodes/ProgressBar.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

// What the callbacks of a case see: the frames they ran in, and the sprite.
struct Calls {
    // Holds the director's own frame counter, not the loop's frame number. Frames stepped before
    // the action starts therefore count too, and adding or dropping one shifts these entries and
    // the fingerprint they are folded into.
    std::vector<unsigned long long> frames;
    Director* director = nullptr;
    // The callback keeps a pointer to this object and reads director only when it runs, so
    // director must be set before the first step and the object must stay in place while the tree
    // is stepped.
    ActionPtr mark() {
        return callFunc([this] { frames.push_back(director->frameCount()); });
    }
};

// The tree is built by a function and not stored ready made, because its callbacks need the Calls
// and the sprite of the test that runs it.
struct Case {
    const char* name;
    std::function<ActionPtr(Calls&, Node* sprite)> make;
    uint64_t fingerprint;  // of every frame until the action ends or 400 frames pass
    int frames;            // the frame it ended in, 0 if it still runs after 400
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Runs 3 frames x 0.07 s x 2 loops = 0.42 s, a little over 25 frames at 60 a second, so picture
// changes and the end fall between frame boundaries.
Animation twoLoops() {
    Animation a;
    a.frames = {"f0.png", "f1.png", "f2.png"};
    a.delayPerFrame = 0.07f;
    a.loops = 2;
    a.restoreOriginalFrame = true;
    return a;
}

const Case kCases[] = {
    {"the storm motion",
     [](Calls&, Node*) {
         // One round lasts 3 s, or 180 frames, so the 400 frames cover two whole rounds and the
         // first 40 frames of a third.
         return repeatForever(spawn(sequence(moveBy(1.5f, {40, 0}), moveBy(1.5f, {-40, 0})),
                                    sequence(scaleTo(1.5f, 1.1f), scaleTo(1.5f, 1.0f)),
                                    sequence(rotateTo(1.5f, 5), rotateTo(1.5f, 0))));
     },
     0x634dc101efd9e842ull, 0},
    {"leftover carried through a sequence",
     [](Calls&, Node*) {
         // The steps add up to 1.36 s, which is 81.6 frames, hence the end in frame 82. Each step
         // has to start with the time the one before it left over.
         return sequence(delayTime(0.01f), moveBy(1.0f, {600, 0}), moveTo(0.35f, {-3.3f, 7.7f}));
     },
     0x610e89e5d787b4a3ull, 82},
    {"zero-duration steps and an empty sequence",
     [](Calls&, Node*) {
         return sequence(delayTime(0), sequence(std::vector<ActionPtr>{}), scaleBy(0.2f, 2), delayTime(0));
     },
     0x2c466df893ac6e9bull, 12},
    {"a spawn of unequal lengths",
     [](Calls&, Node*) {
         return spawn(fadeTo(0.7f, 10), rotateTo(0.25f, 370), moveBy(1.1f, {1, 2}));
     },
     0x823fbe5cbf9616f0ull, 66},
    {"repeat with leftover",
     [](Calls&, Node*) {
         // Seven rounds of 0.08 s are 33.6 frames, so it ends in frame 34. If each step began on a
         // fresh frame, a round would take 3 + 2 frames and the whole 35.
         return repeat(sequence(moveBy(0.05f, {1, 0}), fadeTo(0.03f, 200)), 7);
     },
     0x3d55d0d5414dfcabull, 34},
    {"repeat none and forever of nothing long",
     [](Calls&, Node*) {
         return spawn(repeat(moveBy(1, {5, 5}), 0), repeatForever(moveBy(0, {1, 0})), scaleTo(0.5f, 0.5f, 3));
     },
     0x38adb0d297b94981ull, 0},
    {"rotation the short way round",
     [](Calls&, Node*) { return repeatForever(sequence(rotateTo(0.4f, 350), rotateTo(0.3f, -170))); },
     0xe1455ca18a252efbull, 0},
    {"every easing curve",
     [](Calls&, Node*) {
         // The ten durations sum to 3.25 s, exactly the 195 frames expected; a curve may bend the
         // values but not the length.
         return sequence(easeBounceIn(moveBy(0.3f, {20, 5})), easeBounceOut(scaleTo(0.25f, 1.5f)),
                         easeElasticOut(rotateBy(0.4f, 90), 0.45f), easeElasticOut(moveTo(0.2f, {3, 4})),
                         easeBackIn(moveTo(0.3f, {-10, 40})), easeBackOut(skewBy(0.2f, 8, -4)),
                         easeBackInOut(fadeTo(0.35f, 40)), easeIn(jumpBy(0.5f, {30, 0}, 12, 2), 2),
                         easeOut(tintTo(0.3f, {200, 100, 50}), 3), easeInOut(scaleBy(0.45f, 2.5f), 2.5f));
     },
     0xe765e80783fb9c0eull, 195},
    {"eases of eases and of composed actions",
     [](Calls& calls, Node*) {
         return spawn(easeIn(easeOut(moveBy(0.6f, {50, -20}), 2), 3),
                      easeBounceOut(sequence(rotateBy(0.2f, 45), calls.mark(), rotateBy(0.3f, -90))),
                      easeBackOut(repeat(scaleBy(0.1f, 1.1f), 4)), easeInOut(callFunc([] {}), 2),
                      easeOut(delayTime(0.5f), 2));
     },
     0xc8334c41b5732ea2ull, 36},
    {"jumps and skews",
     [](Calls&, Node*) {
         return sequence(spawn(jumpBy(0.9f, {30, -10}, 25, 3), skewTo(0.6f, 10, -20)), jumpTo(0.4f, {-5, 5}, 7, 1),
                         skewBy(0.3f, -4, 4), jumpBy(0, {1, 1}, 5, 2), skewTo(0, 1, 2));
     },
     0x87f6f91a694f80bdull, 96},
    {"colour, opacity and the instant actions",
     [](Calls& calls, Node*) {
         return sequence(fadeOut(0.3f), callWithNode([](Node* n) {
                             n->setColor({1, 2, 3});
                         }),
                         tintTo(0.4f, {250, 128, 7}), fadeIn(0.2f), hide(), calls.mark(), delayTime(0.1f), show(),
                         place({77, 88}), flipX(true), rotateBy(0.2f, -33), flipX(false), calls.mark());
     },
     0x3ae7f6eddb5a244bull, 72},
    {"callbacks in repeats",
     [](Calls& calls, Node*) {
         // The last branch never ends, so the expected end is 0 even though the first two finish
         // after 0.75 s and at once.
         return spawn(repeat(sequence(calls.mark(), delayTime(0.1f), rotateBy(0.05f, 30)), 5),
                      repeat(sequence(calls.mark(), calls.mark()), 3), repeatForever(calls.mark()));
     },
     0xa470ad000047b47eull, 0},
    {"a frame animation in a sequence",
     [](Calls& calls, Node*) {
         // Adds up to 0.42 + 0.4 + 0.42 + 0.4 = 1.64 s, or 98.4 frames, and so ends in frame 99.
         // The spawn counts with its longer branch, the animation.
         Animation once;
         once.frames = {"f2.png", "f0.png"};
         once.delayPerFrame = 0.2f;
         return sequence(animate(twoLoops()), calls.mark(), animate(once),
                         spawn(animate(twoLoops()), moveBy(0.3f, {4, 4})), easeIn(animate(once), 2), calls.mark());
     },
     0x672935c623920447ull, 99},
    {"stopped from inside its own sequence",
     [](Calls& calls, Node* sprite) {
         // The stop comes after 0.2 s, in frame 12. Were the second move still to run, the end
         // would come in frame 24.
         return sequence(moveBy(0.2f, {10, 0}), calls.mark(), callFunc([sprite] { sprite->stopAllActions(); }),
                         calls.mark(), moveBy(0.2f, {0, 10}));
     },
     0x59300c2e02ac8972ull, 12},
    {"a sequence that runs another and stops itself by tag",
     [](Calls& calls, Node* sprite) {
         // A round takes 6 frames and marks only after the check, so the check first sees three
         // marks in round four, at frame 24. The new sequence then needs 0.4 s, another 24 frames,
         // which gives 48.
         ActionPtr first =
             repeatForever(sequence(rotateBy(0.1f, 10), callFunc([sprite, &calls] {
                                        if (calls.frames.size() == 3) {
                                            sprite->stopActionByTag(5);
                                            sprite->runAction(sequence(moveBy(0.3f, {6, 6}), scaleTo(0.1f, 2)));
                                        }
                                    }),
                                    calls.mark()));
         // The tag sits on the outermost action, so stopping by tag from the inner callback takes
         // down the whole repeat.
         first->setTag(5);
         return first;
     },
     0xe0f18d1bd8ecbd1ull, 48},
    {"negative and zero durations",
     [](Calls& calls, Node*) {
         // Every duration is zero or negative, so all steps, including three marks, are done
         // within the first frame.
         return sequence(moveBy(-1, {3, 3}), spawn(scaleTo(0, 2), rotateTo(-0.5f, 90), fadeTo(0, 1)), calls.mark(),
                         repeat(delayTime(0), 4), repeat(sequence(calls.mark()), 2), tintTo(-2, {9, 9, 9}));
     },
     0x7b2c435137979fc4ull, 1},
};

// Takes each byte by xor and then multiplies, so the order of the folded values matters as much as
// the values. Changing the start value, the multiplier or the order invalidates every recorded
// fingerprint.
struct Fold {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    }
    // Folds the raw bytes of the object, so floats must match to the last bit, and a type of
    // another width changes the result even when the number is equal. Use it only for types
    // without padding.
    template <class T>
    void value(T v) {
        bytes(&v, sizeof v);
    }
};

class ActionStepTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ActionStepTest, StepsToTheRecordedValuesInEveryFrame) {
    for (const char* name : {"base.png", "f0.png", "f1.png", "f2.png", "bar.png"}) writePicture(name, 8, 8);
    auto scene = Scene::create();
    Sprite* sprite = scene->addChild(Sprite::create("base.png"));
    // The starting state is deliberately uneven, so actions that set a value and actions that add
    // to one give different results. The rotation of 725 is two full turns and 5 degrees.
    sprite->setPosition(12.5f, -3.25f);
    sprite->setRotation(725);
    sprite->setScale(0.75f, 1.25f);
    sprite->setOpacity(180);
    director().runWithScene(std::move(scene));
    step();
    Calls calls;
    calls.director = &director();
    sprite->runAction(GetParam().make(calls, sprite));
    Fold fold;
    int ended = 0;
    for (int frame = 1; frame <= 400 && !ended; ++frame) {
        step();
        const Vec2 p = sprite->position();
        for (float v :
             {p.x, p.y, sprite->scaleX(), sprite->scaleY(), sprite->rotation(), sprite->skewX(), sprite->skewY()})
            fold.value(v);
        fold.value(sprite->opacity());
        fold.value(sprite->color());
        fold.value(sprite->isVisible());
        fold.value(sprite->isFlipX());
        // Folds the characters and not the string object, whose own bytes would include an address
        // that differs between runs.
        fold.bytes(sprite->picture().data(), sprite->picture().size());
        fold.value(sprite->numberOfRunningActions());
        // The running count, folded each frame, ties every callback to the loop frame it ran in.
        fold.value(calls.frames.size());
        // Checked after folding, so the frame in which the action ends is still part of the
        // fingerprint.
        if (sprite->numberOfRunningActions() == 0) ended = frame;
    }
    for (unsigned long long f : calls.frames) fold.value(f);
    EXPECT_EQ(fold.h, GetParam().fingerprint) << std::hex << "0x" << fold.h << "ull";
    EXPECT_EQ(ended, GetParam().frames);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "the storm motion"
// becomes "thestormmotion". Case names must still differ once spaces and punctuation are gone.
INSTANTIATE_TEST_SUITE_P(Trees, ActionStepTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// A bar's progress, from where it is and from a given start, in the same way.
TEST_F(EngineTest, ProgressStepsToTheRecordedValues) {
    writePicture("bar.png", 100, 10);
    auto scene = Scene::create();
    ProgressBar* bar = scene->addChild(ProgressBar::create("bar.png"));
    bar->setPercentage(20);
    director().runWithScene(std::move(scene));
    step();
    // Lasts 0.4 + 0.3 + 0 + 3 x 0.1 = 1.0 s, or 60 frames. The 80 frames folded below also check
    // that the bar holds its value for 20 frames after the end.
    bar->runAction(sequence(progressTo(0.4f, 80), easeIn(progressFromTo(0.3f, 100, 0), 2), progressTo(0, 33),
                            repeat(progressFromTo(0.1f, 5, 10), 3)));
    Fold fold;
    for (int frame = 1; frame <= 80; ++frame) {
        step();
        fold.value(bar->percentage());
    }
    EXPECT_EQ(fold.h, 0x93335098d9c309baull) << std::hex << "0x" << fold.h << "ull";
}

}  // namespace

namespace {

// An ease has only a timed action's time to bend: wrapped round a sequence,
// or round an ease of one, it passes the steps on as they are.
TEST_F(EngineTest, AnEaseOfAnEaseOfASequencePassesItsStepsOn) {
    auto scene = Scene::create();
    Node* node = scene->addChild(Node::create());
    director().runWithScene(std::move(scene));
    step();
    // The whole sequence takes 1 s. With its time unbent, frame 30 falls exactly where the first
    // move ends and the second begins, which is what the checks below look for.
    node->runAction(easeIn(easeOut(sequence(moveBy(0.5f, {30, 0}), moveBy(0.5f, {0, 30})), 2), 3));
    step(30);
    EXPECT_EQ(node->positionX(), 30);
    EXPECT_NEAR(node->positionY(), 0, 1e-3);  // the leftover of the frame went on to the second step
    step(30);
    EXPECT_EQ(node->position(), Vec2(30, 30));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
