// The living backdrop on a test screen with the title screen's, the pool's
// and the dance party's values. The screen is built in frame 0, so the
// backdrop's motions have run for exactly frameCount / 60 s.

#include "RigTestScreen.h"

using engine::Vec2;

TEST_F(RigTest, TheBackgroundRestsOnItsFirstFrameFor0_1sThenCycles) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces, kHomeScreenBackdrop);
    engine::Sprite* background = screen->backdrop.background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->position(), (Vec2{512, 384}));
    EXPECT_EQ(background->picture(), "main_bg01.png");

    stepTo(5.0 / 60);
    EXPECT_EQ(screen->cycles, 0);
    EXPECT_EQ(background->numberOfRunningActions(), 0u);
    stepTo(0.1);
    EXPECT_EQ(screen->cycles, 1);

    // One cycle of 15 frames at 0.15 s: 2.25 s, then again from the first frame.
    std::vector<std::string> shown = picturesOver(background, 135 + 9);
    const std::vector<std::string> oneCycle = {"main_bg01.png", "main_bg02.png", "main_bg03.png", "main_bg04.png",
                                               "main_bg05.png", "main_bg04.png", "main_bg03.png", "main_bg02.png",
                                               "main_bg01.png", "main_bg02.png"};
    EXPECT_EQ(shown, oneCycle);
}

TEST_F(RigTest, StartingTheBackgroundCycleAgainReplacesIt) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces, kHomeScreenBackdrop);
    stepTo(0.1);
    screen->bg_anim();
    step();
    EXPECT_EQ(screen->backdrop.background()->numberOfRunningActions(), 1u);
}

struct CloudSample {
    double at;  // seconds since the build
    int cloud;
    float x;
};

TEST_F(RigTest, TitleCloudsCrossInTwelveSecondsAndWaitThreeSecondsMoreEachOneAfterTheOther) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces, kHomeScreenBackdrop);
    const CloudSample samples[] = {
        {1.0 / 60, 2, -500}, {6.0, 0, 300},
        {6.0, 2, -500},  // cloud 2 waits 6 s before it starts
        {6.5, 2, -433.333f}, {12.0 - 1.0 / 60, 0, 1097.778f},
        {12.0, 0, -500},  // across and back at once
        {12.0, 2, 300},      {15.0, 1, -500},
        {18.0, 0, 300},      {18.0, 2, -500},  // back, and waiting again
        {24.0, 2, -500},     {24.5, 2, -433.333f},
        {30.0, 2, 300},      {36.0, 2, -500},
    };
    const float lanes[] = {730, 750, 700};
    for (const CloudSample& s : samples) {
        stepTo(s.at);
        SCOPED_TRACE(testing::Message() << "cloud " << s.cloud << " at " << s.at << " s");
        const engine::Sprite* cloud = screen->backdrop.cloud(s.cloud);
        ASSERT_NE(cloud, nullptr);
        EXPECT_NEAR(cloud->positionX(), s.x, 0.05f);
        EXPECT_EQ(cloud->positionY(), lanes[s.cloud]);
        EXPECT_EQ(cloud->picture(), "cloud01.png");
    }
}

TEST_F(RigTest, TheDancePartySunTravelsToTheFarSideIn250sAndBackIn250s) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces, kDancePartyViewBackdrop);
    const engine::Sprite* sun = screen->backdrop.sun();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->picture(), "Phase3_sun.png");
    EXPECT_NEAR(sun->positionX(), 290, 0.1f) << "one frame in, it has just left x = 290";
    const std::pair<double, float> samples[] = {{125, 795}, {250, 1300}, {375, 650.5f}, {500, 1}};
    for (auto [at, x] : samples) {
        stepTo(at);
        EXPECT_NEAR(sun->positionX(), x, 0.05f) << at << " s";
        EXPECT_EQ(sun->positionY(), 685) << at << " s";
    }
}

TEST_F(RigTest, TheTitleSunStaysWhereItIs) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces, kHomeScreenBackdrop);
    stepTo(10);
    EXPECT_EQ(screen->backdrop.sun()->position(), (Vec2{290, 685}));
    EXPECT_EQ(screen->backdrop.sun()->numberOfRunningActions(), 0u);
}

TEST_F(RigTest, APoolBackdropHasOnlyItsBackground) {
    RigTestScreen* screen = show(kPoolViewRig, kTitlePlaces, kPoolViewBackdrop);
    EXPECT_EQ(screen->backdrop.background()->picture(), "bg-down01_02.png");
    EXPECT_EQ(screen->backdrop.sun(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(screen->backdrop.cloud(i), nullptr);
    // The background, then the character's two layers.
    EXPECT_EQ(screen->childrenCount(), 3u);
}

// The dance party's clouds: their own picture, lanes and a longer drift, and
// after each jump back a wait of 0.01 s before the next crossing.
TEST_F(RigTest, DancePartyCloudsDriftFurtherAndPauseBrieflyAfterEachJumpBack) {
    RigTestScreen* screen = show(kHomeScreenRig, kTitlePlaces, kDancePartyViewBackdrop);
    const CloudSample samples[] = {
        {6.0, 0, 400},                                        // half of 1800 in 6 of 12 s
        {6.0, 1, -50},                                        // 3 s late
        {12.0, 0, -500}, {12.0, 2, 400}, {12.5, 0, -426.5f},  // 0.49 s into its second crossing, not 0.5
    };
    const float lanes[] = {725, 675, 700};
    for (const CloudSample& s : samples) {
        stepTo(s.at);
        SCOPED_TRACE(testing::Message() << "cloud " << s.cloud << " at " << s.at << " s");
        const engine::Sprite* cloud = screen->backdrop.cloud(s.cloud);
        ASSERT_NE(cloud, nullptr);
        EXPECT_NEAR(cloud->positionX(), s.x, 0.05f);
        EXPECT_EQ(cloud->positionY(), lanes[s.cloud]);
        EXPECT_EQ(cloud->picture(), "Phase3_cloud01.png");
    }
}
