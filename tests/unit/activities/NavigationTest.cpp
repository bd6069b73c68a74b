// The chooser's numbers lead to their activities; other numbers lead nowhere.

#include <gtest/gtest.h>

#include "BathView.h"
#include "DancePartyView.h"
#include "EngineTestFixture.h"
#include "Navigation.h"
#include "Pool_View.h"
#include "Princess_Phase3.h"
#include "SharedState.h"

namespace {

// Checks the mapping from chooser numbers to activities from both sides: hasActivity() and
// activityScene() must agree on each number tried.
class NavigationTest : public EngineTest {
protected:
    NavigationTest() { resetSharedState(); }
};

template <class Screen>
bool builds(int number) {
    // The scene is owned here and destroyed on return, so only the answer leaves, not the screen
    // pointer.
    const auto scene = activityScene(number);
    return screenOf<Screen>(scene.get()) != nullptr;
}

TEST_F(NavigationTest, EachChooserNumberBuildsItsActivity) {
    EXPECT_TRUE(builds<BathView>(1));
    EXPECT_TRUE(builds<Pool_View>(2));
    EXPECT_TRUE(builds<Princess_Phase3>(3));
    EXPECT_TRUE(builds<DancePartyView>(4));
    for (int number : {1, 2, 3, 4}) EXPECT_TRUE(hasActivity(number)) << number;
}

TEST_F(NavigationTest, ANumberWithoutAnActivityBuildsNothing) {
    // Both neighbours of the valid range 1 to 4, and a negative number.
    for (int number : {0, 5, -1}) {
        EXPECT_FALSE(hasActivity(number)) << number;
        EXPECT_EQ(activityScene(number), nullptr) << number;
    }
}

}  // namespace
