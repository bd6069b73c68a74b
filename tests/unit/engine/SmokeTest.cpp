/*
 * Proves that the fixture can run the engine: three steps must count exactly three frames.
 */
#include "EngineTestFixture.h"

TEST_F(EngineTest, EngineStepsFrames) {
    step(3);
    EXPECT_EQ(director().frameCount(), 3u);
}
