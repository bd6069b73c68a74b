// The spa's washing hint starts where the child should pick up the shower: a
// finger put where the hand starts must take the shower, not the towel.

#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "Princess_Phase3.h"
#include "SharedState.h"

using namespace engine;

namespace {

class SpaWashHintTest : public EngineTest, public ::testing::WithParamInterface<int> {
protected:
    SpaWashHintTest() { resetSharedState(); }
    ~SpaWashHintTest() override { resetSharedState(); }
};

TEST_P(SpaWashHintTest, AFingerWhereTheWashingHintStartsPicksUpTheShower) {
    const int step = GetParam();
    auto* spa = screenOf<Princess_Phase3>(runScene(Princess_Phase3::scene()));
    ASSERT_NE(spa, nullptr);
    // The mask of this step is set and the clock has gone: the shower is next.
    spa->stateForSetUp().stepNo = step == 2 ? SpaStep::HairMask : SpaStep::FaceMask;
    (step == 2 ? spa->stateForSetUp().hairMaskOn : spa->stateForSetUp().faceMaskOn) = true;
    spa->sprites().clockFace->setVisible(false);

    spa->towelHandIndi();
    const Vec2 start = spa->sprites().hintHand->position();
    EXPECT_TRUE(spa->sprites().shower->boundingBox().containsPoint(start));
    EXPECT_FALSE(spa->sprites().towel->boundingBox().containsPoint(start)) << "a touch there takes the towel first";

    touchDown(start);
    EXPECT_TRUE(spa->state().showerInHand);
    EXPECT_FALSE(spa->state().towelInHand);
}

INSTANTIATE_TEST_SUITE_P(HairAndFace, SpaWashHintTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 2 ? "HairMask" : "FaceMask"; });

}  // namespace
