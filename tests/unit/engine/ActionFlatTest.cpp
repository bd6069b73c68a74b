// The flat form of the common action trees steps exactly as the action
// objects do: the same values in every frame, bit for bit, and the same end.
#include <functional>

#include "EngineTestFixture.h"
#include "engine/Action.h"
#include "engine/ActionFlat.h"

using namespace engine;

namespace {

// make builds a new tree on each call, since the test needs two separate copies of it. The name
// also goes into the test's name, so names must stay distinct once all but letters and digits are
// dropped.
struct Tree {
    const char* name;
    std::function<ActionPtr()> make;
};

const Tree kTrees[] = {
    {"the storm motion",
     [] {
         // All three sequences last 1.5 + 1.5 = 3 s, so a round takes about 180 frames and the
         // test's 400 frames cross the restart twice.
         return repeatForever(spawn(sequence(moveBy(1.5f, {40, 0}), moveBy(1.5f, {-40, 0})),
                                    sequence(scaleTo(1.5f, 1.1f), scaleTo(1.5f, 1.0f)),
                                    sequence(rotateTo(1.5f, 5), rotateTo(1.5f, 0))));
     }},
    {"leftover carried through a sequence",
     [] { return sequence(delayTime(0.01f), moveBy(1.0f, {600, 0}), moveTo(0.35f, {-3.3f, 7.7f})); }},
    {"zero-duration steps and an empty sequence",
     [] { return sequence(delayTime(0), sequence(std::vector<ActionPtr>{}), scaleBy(0.2f, 2), delayTime(0)); }},
    {"a spawn of unequal lengths", [] { return spawn(fadeTo(0.7f, 10), rotateTo(0.25f, 370), moveBy(1.1f, {1, 2})); }},
    {"repeat with leftover", [] { return repeat(sequence(moveBy(0.05f, {1, 0}), fadeTo(0.03f, 200)), 7); }},
    {"repeat none and forever of nothing long",
     [] { return spawn(repeat(moveBy(1, {5, 5}), 0), repeatForever(moveBy(0, {1, 0})), scaleTo(0.5f, 0.5f, 3)); }},
    {"rotation the short way round", [] { return repeatForever(sequence(rotateTo(0.4f, 350), rotateTo(0.3f, -170))); }},
};

class ActionFlatTest : public EngineTest, public ::testing::WithParamInterface<Tree> {};

TEST_P(ActionFlatTest, StepsAsTheActionObjectsDo) {
    const float dt = 1.0f / 60;
    auto flatNode = Node::create();
    auto objectNode = Node::create();
    // Both nodes start from the same uneven values: different x and y scales would show swapped
    // axes, and 725 degrees is more than two full turns, which rotateTo must cope with.
    for (Node* n : {flatNode.get(), objectNode.get()}) {
        n->setPosition(12.5f, -3.25f);
        n->setRotation(725);
        n->setScale(0.75f, 1.25f);
    }
    // The tree given to flatten is a temporary, gone after this statement, so the flat form has to
    // stand without it.
    ActionPtr flat = flatten(*GetParam().make());
    ActionPtr objects = GetParam().make();
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->duration(), objects->duration());
    flat->start(flatNode.get());
    objects->start(objectNode.get());
    // Finite trees leave by the break below; the endless ones run all 400 frames. Node values use
    // ASSERT, so the first difference ends the test instead of being reported again each frame.
    for (int frame = 1; frame <= 400; ++frame) {
        EXPECT_EQ(flat->step(dt), objects->step(dt)) << frame;
        EXPECT_EQ(flat->isDone(), objects->isDone()) << frame;
        ASSERT_EQ(flatNode->position(), objectNode->position()) << frame;
        ASSERT_EQ(flatNode->scaleX(), objectNode->scaleX()) << frame;
        ASSERT_EQ(flatNode->scaleY(), objectNode->scaleY()) << frame;
        ASSERT_EQ(flatNode->rotation(), objectNode->rotation()) << frame;
        ASSERT_EQ(flatNode->opacity(), objectNode->opacity()) << frame;
        if (objects->isDone()) break;
    }
    // A clone of the flat form is the same tree again.
    ActionPtr copy = flat->clone();
    EXPECT_EQ(copy->duration(), objects->duration());
    EXPECT_NE(flatten(*copy), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Trees, ActionFlatTest, ::testing::ValuesIn(kTrees),
                         [](const auto& info) {
                             // GoogleTest accepts no spaces or hyphens in a test name: "repeat
                             // with leftover" becomes "repeatwithleftover".
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST(ActionFlat, TreesWithOtherActionsKeepTheirObjects) {
    // The trees above show that moveBy, sequence, spawn and repeatForever can be flattened, so one
    // callback, easing or skew is enough to refuse the whole tree.
    EXPECT_EQ(flatten(*sequence(moveBy(1, {1, 1}), callFunc([] {}))), nullptr);
    EXPECT_EQ(flatten(*repeatForever(easeIn(moveBy(1, {1, 1}), 2))), nullptr);
    EXPECT_EQ(flatten(*spawn(skewTo(1, 2, 3), moveBy(1, {1, 1}))), nullptr);
    EXPECT_EQ(flatten(*moveBy(1, {1, 1})), nullptr);  // a lone tween needs no container
}

}  // namespace
