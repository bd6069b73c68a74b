// The settings row must answer after unfolding whatever holds the activity:
// a share pauses the panel's own timers until sharing is done, so the row's
// "touches on" one second after the tap cannot wait for them.

#include <gtest/gtest.h>

#include <memory>

#include "EngineTestFixture.h"
#include "LevelSelection.h"
#include "Pool_View.h"
#include "SettingPanal.h"
#include "SharedState.h"
#include "render/Graphics.h"
#include "host/HostChannel.h"
#include "render/RenderQueue.h"

using namespace engine;

namespace {

constexpr Vec2 kSettingButton{975, 700};
constexpr Vec2 kMenuButton{875, 700};
constexpr Vec2 kShareButton{675, 700};

// Every capture succeeds, so the share goes through and pauses the activity.
class WhiteRenderer : public Renderer {
public:
    void drawFrame(const RenderQueue&, Size, int, int) override {}
    bool drawOffscreen(const RenderQueue&, Size, int width, int height, std::vector<uint8_t>& rgba) override {
        rgba.assign(size_t(width) * size_t(height) * 4, 255);
        return true;
    }
    int drawCallsLastFrame() const override { return 0; }
    void invalidateGLState() override {}
};

class SettingsRowDuringShareTest : public EngineTest {
protected:
    SettingsRowDuringShareTest() {
        resetSharedState();
        engine().setHost(std::make_unique<RecordingHostChannel>());
        engine().setRenderer(std::make_unique<WhiteRenderer>());
        pool_ = screenOf<Pool_View>(runScene(Pool_View::scene()));
        for (Node* child : pool_->children())
            if (auto* p = dynamic_cast<SettingPanal*>(child)) panel_ = p;
    }
    ~SettingsRowDuringShareTest() override { resetSharedState(); }

    void tapAndStep(Vec2 where) {
        tap(where);
        step();
    }
    bool rowTakesTouches() const {
        return panel_->menuMenu()->isTouchEnabled() && panel_->soundMenu()->isTouchEnabled() &&
               panel_->shareMenu()->isTouchEnabled();
    }
    // Unfolds the row, shares, and folds it again: the share is still pending.
    void shareAndFold() {
        tapAndStep(kSettingButton);
        stepSeconds(1.1);
        tapAndStep(kShareButton);
        ASSERT_TRUE(panel_->isSharePending());
        tapAndStep(kSettingButton);
        stepSeconds(1);
        ASSERT_EQ(Menu_Open_Close, 1);
        ASSERT_FALSE(rowTakesTouches());
    }

    Pool_View* pool_ = nullptr;
    SettingPanal* panel_ = nullptr;
};

TEST_F(SettingsRowDuringShareTest, UnfoldingWhileAShareHoldsTheActivityLetsTheRowAnswerASecondLater) {
    ASSERT_NE(panel_, nullptr);
    shareAndFold();

    tapAndStep(kSettingButton);
    EXPECT_EQ(Menu_Open_Close, 2);
    EXPECT_FALSE(rowTakesTouches()) << "not before the buttons had time to appear";
    stepSeconds(1);
    EXPECT_TRUE(rowTakesTouches());
    EXPECT_TRUE(panel_->isSharePending()) << "the activity is still held";

    tapAndStep(kMenuButton);
    EXPECT_NE(screenOf<LevelSelection>(director().runningScene()), nullptr) << "the menu button leaves";
}

TEST_F(SettingsRowDuringShareTest, FoldingAgainWithinTheSecondStillKeepsTheRowClosed) {
    ASSERT_NE(panel_, nullptr);
    shareAndFold();

    tapAndStep(kSettingButton);
    stepSeconds(0.5);
    tapAndStep(kSettingButton);
    stepSeconds(2);
    EXPECT_EQ(Menu_Open_Close, 1);
    EXPECT_FALSE(rowTakesTouches()) << "the pending enable went with the fold";
}

}  // namespace
