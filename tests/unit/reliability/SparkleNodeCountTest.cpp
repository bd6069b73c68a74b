// One-shot sparkles go once they have finished: round after round of play
// leaves the node count of the pool and of the bath where it was.

#include <gtest/gtest.h>

#include <functional>

#include "BathView.h"
#include "EngineTestFixture.h"
#include "Pool_View.h"
#include "SharedState.h"
#include "nodes/ParticleSystem.h"

using namespace engine;

namespace {

size_t nodeCount(const Node& node) {
    size_t n = 1;
    for (const Node* child : node.children()) n += nodeCount(*child);
    return n;
}

class SparkleNodeCountTest : public EngineTest {
protected:
    SparkleNodeCountTest() { resetSharedState(); }
    ~SparkleNodeCountTest() override { resetSharedState(); }

    void tapAndStep(Vec2 where) {
        tap(where);
        step();
    }
    void dragAndStep(Vec2 from, Vec2 to) {
        touchDown(from);
        step();
        touchMove(to);
        step();
    }
    // The count after the first round and after `rounds` more, each round
    // followed by time for its sparkles to end.
    std::pair<size_t, size_t> countsOver(int rounds, const std::function<void()>& round) {
        round();
        stepSeconds(3);
        const size_t first = nodeCount(*director().runningScene());
        for (int i = 0; i < rounds; ++i) round();
        stepSeconds(3);
        return {first, nodeCount(*director().runningScene())};
    }
};

TEST_F(SparkleNodeCountTest, SwimmingAndDrinkingInThePoolLeaveTheNodeCountFlat) {
    runScene(Pool_View::scene());
    stepSeconds(1);
    const auto [first, last] = countsOver(20, [&] {
        tapAndStep({700, 300});  // the ball: swim, and a sparkle on arrival
        stepSeconds(2.6);
        tapAndStep({807, 540});  // the drink: back to the chair, a sparkle
        stepSeconds(0.6);
        dragAndStep({807, 540}, {700, 580});  // to her mouth: a sparkle when she has drunk
        touchUp({700, 580});
        stepSeconds(2.4);
    });
    EXPECT_EQ(last, first);
}

TEST_F(SparkleNodeCountTest, ChoosingFlowersAndBubblesInTheBathLeavesTheNodeCountFlat) {
    runScene(BathView::scene());
    stepSeconds(0.5);
    tapAndStep({597, 279});  // the tap fills the tub and brings the tools
    stepSeconds(4.8);
    int n = 0;
    const auto [first, last] = countsOver(20, [&] {
        tapAndStep(n++ % 2 ? Vec2{51, 564} : Vec2{198, 564});  // a flower: a sparkle
        stepSeconds(1);
        tapAndStep(n % 2 ? Vec2{206, 401} : Vec2{48, 401});  // a bubble colour: a sparkle
        stepSeconds(1);
    });
    EXPECT_EQ(last, first);
}

TEST_F(SparkleNodeCountTest, AFinishedOrUnloadableOneShotWithTheFlagRemovesItselfAndOneWithoutStays) {
    auto scene = std::make_unique<Scene>();
    Scene* root = runScene(std::move(scene));
    struct Case {
        const char* file;
        bool removed;
    } cases[] = {{"ToolComplate.plist", true}, {"no such list.plist", true}};
    for (const Case& c : cases) {
        auto burst = ParticleSystem::create(c.file);
        burst->setAutoRemoveOnFinish(true);
        root->addChild(std::move(burst));
    }
    auto kept = ParticleSystem::create("ToolComplate.plist");  // no auto-remove: stays, as before
    root->addChild(std::move(kept));
    stepSeconds(5);
    EXPECT_EQ(root->children().size(), 1u);
}

}  // namespace
