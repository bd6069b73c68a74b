// A bar-type progress display shows the part of its picture that the
// percentage uncovers, growing from the midpoint along the change rate.

#include "GlTestFixture.h"
#include "nodes/ProgressBar.h"
#include "render/RenderQueue.h"

using namespace engine;
using namespace render_test;

namespace {

class ProgressBarShape : public EngineTest {};

// Along an axis the visible length is full * (1 - rate + rate * percentage / 100), and the
// rectangle starts at midpoint * (full - visible). From the right at 30 %, the width is 30 and x
// is 1 * (100 - 30) = 70; from the centre, x is 0.5 * 70 = 35. An axis with rate 0 stays whole,
// which is why the empty bar still has a height of 50.
TEST_F(ProgressBarShape, VisibleRectFollowsMidpointAndChangeRate) {
    // A 100 x 50 content rectangle.
    const struct {
        const char* what;
        Vec2 midpoint, rate;
        float percentage;
        Rect expected;
    } cases[] = {
        {"horizontal from the left", {0, 0.5f}, {1, 0}, 30, {0, 0, 30, 50}},
        {"horizontal from the right", {1, 0.5f}, {1, 0}, 30, {70, 0, 30, 50}},
        {"horizontal from the centre", {0.5f, 0.5f}, {1, 0}, 30, {35, 0, 30, 50}},
        {"filling from the bottom up", {1, 0}, {0, 1}, 40, {0, 0, 100, 20}},
        {"revealed from the top down", {1, 1}, {0, 1}, 40, {0, 30, 100, 20}},
        {"both axes from the centre", {0.5f, 0.5f}, {1, 1}, 50, {25, 12.5f, 50, 25}},
        {"empty", {0, 0.5f}, {1, 0}, 0, {0, 0, 0, 50}},
        {"full", {0, 0.5f}, {1, 0}, 100, {0, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        // The sprite has no picture; the size set on the bar itself is what the rectangle is cut
        // from, so no image file is needed.
        ProgressBar bar(Sprite::create());
        bar.setContentSize({100, 50});
        bar.setMidpoint(c.midpoint);
        bar.setBarChangeRate(c.rate);
        bar.setPercentage(c.percentage);
        const Rect r = bar.visibleRect();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-4) << c.what;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-4) << c.what;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-4) << c.what;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-4) << c.what;
    }
}

// Values outside 0 to 100 are held to the nearer end. NaN must come out as 0: it compares false
// with both limits, so it could slip through a plain range check and spread into the visible
// rectangle.
TEST_F(ProgressBarShape, PercentageStaysBetweenNoneAndAll) {
    ProgressBar bar(Sprite::create());
    const struct {
        float set, expected;
    } cases[] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {120, 100}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        bar.setPercentage(c.set);
        EXPECT_EQ(bar.percentage(), c.expected) << "set " << c.set;
    }
}

TEST_F(ProgressBarShape, AnEmptyBarQueuesNothing) {
    auto bar = ProgressBar::create("no such picture.png");
    // At 100 % an empty queue can't be put down to the percentage; the missing picture has to be
    // the cause.
    bar->setPercentage(100);
    RenderQueue queue;
    bar->visit(queue, Affine::identity(), 1);
    EXPECT_TRUE(queue.quads().empty()) << "a missing picture shows nothing";
}

class ProgressBarDrawing : public GlTest {};

TEST_F(ProgressBarDrawing, ThirtyPercentOfAHorizontalBarShowsItsLeftThirty) {
    // white.png is 64 x 48; scaled to 50 x 10 the bar spans (7, 19) .. (57, 29).
    auto root = Node::create();
    ProgressBar* bar = root->addChild(ProgressBar::create("white.png"));
    bar->setPosition(32, 24);
    bar->setScale(50.0f / 64, 10.0f / 48);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});

    const struct {
        float percentage;
        // The bar starts at column 7 and is 50 wide, so 30 % lights 15 columns, 7 to 21, and
        // column 22 must be clear. At 100 % the last lit column is 56.
        int lastLitColumn;
    } cases[] = {{30, 7 + 15 - 1}, {100, 7 + 50 - 1}};
    for (const auto& c : cases) {
        bar->setPercentage(c.percentage);
        const Image image = render(*root);
        SCOPED_TRACE(testing::Message() << c.percentage << " %");
        EXPECT_EQ(image.atDesign(7, 24), kWhite);
        EXPECT_EQ(image.atDesign(c.lastLitColumn, 24), kWhite);
        EXPECT_EQ(image.atDesign(c.lastLitColumn + 1, 24), kClear);
        EXPECT_EQ(image.atDesign(6, 24), kClear);
        // Column 20 is within the lit part at both percentages, so these two reads test height
        // alone: row 19 is the bar's lowest, and row 29 is just past its top.
        EXPECT_EQ(image.atDesign(20, 19), kWhite) << "the full height shows";
        EXPECT_EQ(image.atDesign(20, 29), kClear);
    }
}

TEST_F(ProgressBarDrawing, AVerticalBarShowsTheMatchingPartOfThePicture) {
    // quadrants.png filling from the bottom up to 50 %: only the bottom half
    // (blue and white) shows, at its own place, not squeezed.
    auto root = Node::create();
    ProgressBar* bar = root->addChild(ProgressBar::create("quadrants.png"));
    bar->setPosition(32, 24);  // (28, 20) .. (36, 28)
    // With a change rate of 0 across, the midpoint's x has no effect and the full width shows; its
    // y of 0 makes the bar grow from the bottom.
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(50);
    const Image image = render(*root);
    // The visible half covers y from 20 to 24, so row 21 is inside it and row 26 is in the hidden
    // half.
    EXPECT_EQ(image.atDesign(29, 21), kBlue);
    EXPECT_EQ(image.atDesign(34, 21), kWhite);
    EXPECT_EQ(image.atDesign(29, 26), kClear);
    EXPECT_EQ(image.atDesign(34, 26), kClear);
}

TEST_F(ProgressBarDrawing, TheBarsOpacityHidesIt) {
    // The bath shows and hides its bar by opacity alone.
    auto root = Node::create();
    ProgressBar* bar = root->addChild(ProgressBar::create("red.png"));
    bar->setPosition(20, 10);
    // A full bar shows its whole picture whatever its midpoint and change rate, so neither is set
    // here and opacity alone decides what is drawn.
    bar->setPercentage(100);
    bar->setOpacity(0);
    EXPECT_EQ(render(*root).atDesign(20, 10), kClear);
    // The same bar is drawn again without setting its percentage, so hiding it must leave its fill
    // as it was.
    bar->setOpacity(255);
    EXPECT_EQ(render(*root).atDesign(20, 10), kRed);
}

}  // namespace
