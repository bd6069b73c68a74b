// The decoration panel of the tea party: the shelf sliding in, the lights,
// table decorations and foods it offers, what each choice shows, says and
// remembers for the dance party.

#include "DancePartyView.h"
#include "SpaTeaPartyFixture.h"
#include "actions/Action.h"

using namespace engine;
using namespace spa_places;

// Plays the decoration panel through taps at its nine button places and checks three separate
// lines of choice: buttons 0 to 2 pick a light, 3 to 5 a table decoration, 6 to 8 a food. The
// light and table numbers live in the globals topLightNo and tableLightNo, which outlast the
// screen and are what the dance party hangs up, while the food number stays in the spa's own
// state. A food also moves the step on from Decoration to Food, and lights and tables leave the
// step alone. Opening the panel and choosing a food both schedule the hint hand, so many checks
// sit just before and just after the moment it is due.
TEST_F(SpaTeaPartyTest, BeforeThePanelOpensItsButtonsLieOffScreenAndChooseNothing) {
    Princess_Phase3* spa = build();
    stepTo(1);
    // The taps go to where the buttons will rest once the panel is open. A hit test against those
    // fixed places, instead of against the sprites where they are now, would choose something
    // here.
    for (const Vec2& home : kDecorationButtons) tap(home);
    step();
    EXPECT_EQ(topLightNo, 0);
    EXPECT_EQ(tableLightNo, 0);
    EXPECT_EQ(spa->state().foodChoice, 0);
    EXPECT_FALSE(spa->sprites().topLight->isVisible());
    EXPECT_FALSE(spa->sprites().tableDecoration->isVisible());
    EXPECT_FALSE(spa->sprites().foodPlate->isVisible());
    // The left edge is compared, not the centre, so a button that is partly showing would fail.
    for (Sprite* button : spa->sprites().decorationButtons) EXPECT_GT(button->boundingBox().minX(), 1024);
}

TEST_F(SpaTeaPartyTest, ThePanelSlidesInWithAChimeAndTheHandPointsAtItTwoSecondsLater) {
    Princess_Phase3* spa = build();
    stepTo(1);
    // The build's own hint is due at 2.5 s. The panel opens at 1 s and the hand must still be
    // hidden at 1 + 1.9 = 2.9 s, so the earlier hint would break that check.
    spa->unschedule(&Princess_Phase3::handIndicationView);
    // Starting from another step shows that decorationView itself sets the step to Decoration.
    spa->stateForSetUp().stepNo = SpaStep::FaceMask;
    const size_t mark = audio().calls.size();
    spa->decorationView();
    EXPECT_EQ(spa->state().stepNo, SpaStep::Decoration);
    // The whole list is compared, so order counts: a stop that came after the chime would cut it
    // off.
    EXPECT_EQ(callsSince(mark),
              (std::vector<std::string>{"stopAllEffects", "playEffect 2.sparcle for dangling light.mp3"}));

    wait(1.9);
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
    // 1.9 + 0.15 = 2.05 s after the opening, so the two checks close in on the 2 s delay from both
    // sides.
    wait(0.15);
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    // At this step the hand pulses on the spot, so its position can be checked closely at whatever
    // moment it is looked at.
    EXPECT_TRUE(near(spa->sprites().hintHand->position(), {906, 276}, 1));
    EXPECT_TRUE(near(spa->sprites().decorationShelf->position(), spa->state().decorationShelfHome));
    // Sprites and home places share one index, and the choices below rely on that: button i must
    // rest at place i.
    for (size_t i = 0; i < spa->sprites().decorationButtons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(spa->sprites().decorationButtons[i]->position(), kDecorationButtons[i]));
    }
    // The buttons breathe between 0.95 and 1 of their size, a second a breath.
    stepTo(1 + 2.5);
    // Times are counted from the opening at 1 s. Half a second past a whole breath gives the small
    // end, 0.95, and a whole breath gives 1; the tolerance of 0.004 is far below the 0.05 between
    // them. Checking the first button here and the last one below covers both ends of the row.
    EXPECT_NEAR(spa->sprites().decorationButtons[0]->scaleX(), 0.95f, 0.004f);
    stepTo(1 + 3);
    EXPECT_NEAR(spa->sprites().decorationButtons[8]->scaleY(), 1.0f, 0.004f);
}

// --- Each choice ------------------------------------------------------------------------

struct ChoiceCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold just
    // letters, digits and underscores.
    const char* name;
    // Index from 0 to 8 into both the button sprites and their home places.
    int button;
    // Just one of light, table and food is non-zero in a case. The test picks the sprite to look
    // at from them in this order, so a case with two set would look at the first.
    int light;  // topLightNo after the choice
    int table;  // tableLightNo after the choice
    int food;   // foodChoice after the choice
    const char* picture;
    Vec2 sparkle;  // where the sparkle plays
    // The full record of audio calls the choice makes, in order, stops included.
    std::vector<std::string> calls;
};
// GoogleTest finds this by overload and prints a failing case by its name instead of as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// A class of its own, so that the nine cases multiply just the TEST_P below and not the plain
// tests on SpaTeaPartyTest.
class SpaChoiceTest : public SpaTeaPartyTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SpaChoiceTest, AChoiceShowsItsItemWithASparkleAndAVoice) {
    const ChoiceCase& c = GetParam();
    Princess_Phase3* spa = buildWithPanelHome();
    // Stopped beforehand, so that finding it active after the tap proves the choice started it.
    spa->sprites().decorationEffect->stopSystem();
    // Taken after the build, which leaves the panel's own chime out of the compared calls.
    const size_t mark = audio().calls.size();
    choose(c.button);

    EXPECT_EQ(topLightNo, c.light);
    EXPECT_EQ(tableLightNo, c.table);
    EXPECT_EQ(spa->state().foodChoice, c.food);
    // 4 is the Decoration step and 5 the Food step; a food is what moves the spa on.
    EXPECT_EQ(spa->state().stepNo, c.food ? 5 : 4);
    EXPECT_EQ(callsSince(mark), c.calls);

    // Follows the one non-zero number: FirstTable has light 0 and table 1, so it looks at
    // tableDecoration, and FirstFood falls through to the plate.
    Sprite* shown = c.light   ? spa->sprites().topLight
                    : c.table ? spa->sprites().tableDecoration
                              : spa->sprites().foodPlate;
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->picture(), c.picture);
    EXPECT_TRUE(spa->sprites().decorationEffect->isActive());
    EXPECT_TRUE(near(spa->sprites().decorationEffect->position(), c.sparkle));
    // Only the chosen line's item shows.
    EXPECT_EQ(spa->sprites().topLight->isVisible(), c.light != 0);
    EXPECT_EQ(spa->sprites().tableDecoration->isVisible(), c.table != 0);
    EXPECT_EQ(spa->sprites().foodPlate->isVisible(), c.food != 0);

    // The hand was pointing at the panel: it stops and hides.
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
    // Hiding alone is not enough: a pulse left running would still be changing the hand when it is
    // next shown.
    EXPECT_EQ(spa->sprites().hintHand->numberOfRunningActions(), 0u);
    // The tapped button swells towards 1.1 over 0.2 s.
    step(10);
    // The idle breathing does not go above 1, so a scale past 1.05 can come from the swelling
    // alone.
    EXPECT_GT(spa->sprites().decorationButtons[size_t(c.button)]->scaleX(), 1.05f);
}

// The sounds differ by line. A light plays the button tap, a sparkle numbered like the light, then
// a voice; a table plays its own numbered sparkle and a voice; the three foods share the first
// table's sparkle and have no voice. The lambda names the tests, giving for example
// Buttons/SpaChoiceTest.AChoiceShowsItsItemWithASparkleAndAVoice/FirstLight.
INSTANTIATE_TEST_SUITE_P(Buttons, SpaChoiceTest,
                         ::testing::Values(ChoiceCase{"FirstLight",
                                                      0,
                                                      1,
                                                      0,
                                                      0,
                                                      "usedTopDecoLight1.png",
                                                      {508, 740},
                                                      {"stopAllEffects", "playEffect tap button.mp3",
                                                       "playEffect 1.sparcle for dangling light.mp3",
                                                       "playEffect this decoration is beautiful.mp3"}},
                                           ChoiceCase{"SecondLight",
                                                      1,
                                                      2,
                                                      0,
                                                      0,
                                                      "usedTopDecoLight2.png",
                                                      {508, 740},
                                                      {"stopAllEffects", "playEffect tap button.mp3",
                                                       "playEffect 2.sparcle for dangling light.mp3",
                                                       "playEffect this decoration is beautiful.mp3"}},
                                           ChoiceCase{"ThirdLight",
                                                      2,
                                                      3,
                                                      0,
                                                      0,
                                                      "usedTopDecoLight3.png",
                                                      {508, 740},
                                                      {"stopAllEffects", "playEffect tap button.mp3",
                                                       "playEffect 3.sparcle for dangling light.mp3",
                                                       "playEffect this decoration is beautiful.mp3"}},
                                           ChoiceCase{"FirstTable",
                                                      3,
                                                      0,
                                                      1,
                                                      0,
                                                      "usedBottomDeco1.png",
                                                      {486, 69},
                                                      {"stopAllEffects", "playEffect 4.sparcle for tub design 1.mp3",
                                                       "playEffect what a fantastic decoration.mp3"}},
                                           ChoiceCase{"SecondTable",
                                                      4,
                                                      0,
                                                      2,
                                                      0,
                                                      "usedBottomDeco2.png",
                                                      {486, 69},
                                                      {"stopAllEffects", "playEffect 4.sparcle for tub design 2.mp3",
                                                       "playEffect what a fantastic decoration.mp3"}},
                                           ChoiceCase{"ThirdTable",
                                                      5,
                                                      0,
                                                      3,
                                                      0,
                                                      "usedBottomDeco3.png",
                                                      {486, 69},
                                                      {"stopAllEffects", "playEffect 4.sparcle for tub design 3.mp3",
                                                       "playEffect what a fantastic decoration.mp3"}},
                                           ChoiceCase{"FirstFood",
                                                      6,
                                                      0,
                                                      0,
                                                      1,
                                                      "phase3_foodNw_M-side_01.png",
                                                      {348, 170},
                                                      {"stopAllEffects", "playEffect 4.sparcle for tub design 1.mp3"}},
                                           ChoiceCase{"SecondFood",
                                                      7,
                                                      0,
                                                      0,
                                                      2,
                                                      "phase3_foodNw_M-side_02.png",
                                                      {348, 170},
                                                      {"stopAllEffects", "playEffect 4.sparcle for tub design 1.mp3"}},
                                           ChoiceCase{"ThirdFood",
                                                      8,
                                                      0,
                                                      0,
                                                      3,
                                                      "phase3_foodNw_M-side_03.png",
                                                      {348, 170},
                                                      {"stopAllEffects", "playEffect 4.sparcle for tub design 1.mp3"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpaTeaPartyTest, ATapOnTheShelfBetweenTheButtonsChoosesNothing) {
    Princess_Phase3* spa = buildWithPanelHome();
    tap(kBetweenButtons);
    step();
    EXPECT_EQ(topLightNo, 0);
    EXPECT_EQ(tableLightNo, 0);
    EXPECT_EQ(spa->state().foodChoice, 0);
    EXPECT_EQ(spa->state().stepNo, SpaStep::Decoration);
    // A miss does not count as an answer to the hint, so the hand goes on pointing.
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
}

TEST_F(SpaTeaPartyTest, ALaterChoiceOnALineReplacesTheEarlierOneAndLeavesTheOtherLines) {
    // Set before the build, because the point is that building the screen keeps the numbers of an
    // earlier visit.
    topLightNo = 2;  // from an earlier visit
    tableLightNo = 1;
    Princess_Phase3* spa = buildWithPanelHome();
    choose(4);                 // table 2
    EXPECT_EQ(topLightNo, 2);  // no light chosen this visit: the earlier one stays
    // The remembered number and the picture are separate: topLightNo is still 2, yet no light
    // hangs until one is chosen on this visit.
    EXPECT_FALSE(spa->sprites().topLight->isVisible());
    choose(0);  // light 1
    choose(2);  // light 3
    choose(3);  // table 1
    // The light went 2, 1, 3 and the table 1, 2, 1. The last tap on a line wins, whatever was
    // tapped on the other line in between.
    EXPECT_EQ(topLightNo, 3);
    EXPECT_EQ(tableLightNo, 1);
    EXPECT_EQ(spa->sprites().topLight->picture(), "usedTopDecoLight3.png");
    EXPECT_EQ(spa->sprites().tableDecoration->picture(), "usedBottomDeco1.png");
    EXPECT_TRUE(spa->sprites().topLight->isVisible());
    EXPECT_TRUE(spa->sprites().tableDecoration->isVisible());
    EXPECT_EQ(spa->state().stepNo, SpaStep::Decoration);
}

TEST_F(SpaTeaPartyTest, AChoiceBeforeTheHandComesCallsTheHandOff) {
    // Gives a panel that has just begun to open, unlike buildWithPanelHome, so its hint is still
    // pending when the tap comes.
    Princess_Phase3* spa = buildAtDecorations();
    wait(1.5);                   // the panel is still bouncing in; its hint is due at 2 s
    tap(kDecorationButtons[0]);  // the first light, nearly home
    step();
    // An assertion, because a tap that missed the moving button would leave the hint due and make
    // the last check meaningless.
    ASSERT_EQ(topLightNo, 1);
    // Counted from the opening, not from the tap: 4 s is twice the hint's delay, so a hint that
    // was not cancelled would be showing by now.
    stepTo(panelOpenedAt_ + 4);
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
}

// --- Foods: the hand-over to feeding -------------------------------------------------------

TEST_F(SpaTeaPartyTest, TheFirstFoodHopsOntoTheTableAndTheHandPointsFromThePlateToHerMouth) {
    Princess_Phase3* spa = buildWithPanelHome();
    // Foods start at button 6, so the food number is the button less 5: 7 - 5 = 2.
    choose(7);  // food 2
    EXPECT_EQ(spa->state().stepNo, SpaStep::Food);
    EXPECT_EQ(spa->state().foodChoice, 2);
    EXPECT_TRUE(spa->sprites().foodPlate->isVisible());
    // The plate is visible from the start of the hop but almost without size, so it grows into
    // view instead of popping up.
    EXPECT_LT(spa->sprites().foodPlate->scaleX(), 0.05f);

    wait(0.3);  // mid-hop: above its place, half grown
    // 170 is the height of the plate's resting place, so anything above it means the hop is under
    // way.
    EXPECT_GT(spa->sprites().foodPlate->positionY(), 170);
    EXPECT_GT(spa->sprites().foodPlate->scaleX(), 0.2f);
    EXPECT_LT(spa->sprites().foodPlate->scaleX(), 0.98f);
    wait(0.3);
    EXPECT_TRUE(near(spa->sprites().foodPlate->position(), kPlate, 0.5f));
    EXPECT_NEAR(spa->sprites().foodPlate->scaleX(), 1, 0.03f);  // landed, back in its slow pulse
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());

    wait(0.35);
    // 0.3 + 0.3 + 0.35 = 0.95 s after the choice, just short of the second the hand waits.
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
    wait(0.1);  // 1 s after the choice, just set out from the plate
    EXPECT_TRUE(spa->sprites().hintHand->isVisible());
    // The way to her mouth is about 332 long and takes a second. At 1.05 s the hand has been
    // moving for some 0.05 s, about 17 units, which the tolerance of 30 allows for.
    EXPECT_TRUE(near(spa->sprites().hintHand->position(), {306, 77}, 30));
    wait(0.95);
    // 1.05 + 0.95 = 2 s after the choice: one second of waiting and one of travel.
    EXPECT_TRUE(near(spa->sprites().hintHand->position(), {551, 301}, 1));
}

TEST_F(SpaTeaPartyTest, ASecondFoodChangesThePlateButDoesNotCallTheHandAgain) {
    Princess_Phase3* spa = buildWithPanelHome();
    choose(6);
    wait(1.5);
    // Makes sure the first food did call the hand, so that its absence later says something about
    // the second.
    ASSERT_TRUE(spa->sprites().hintHand->isVisible());
    choose(8);
    EXPECT_EQ(spa->state().foodChoice, 3);
    EXPECT_EQ(spa->sprites().foodPlate->picture(), "phase3_foodNw_M-side_03.png");
    EXPECT_EQ(spa->state().stepNo, SpaStep::Food);
    // Three times the delay after a first food, long enough for a second call to have shown the
    // hand.
    wait(3);
    EXPECT_FALSE(spa->sprites().hintHand->isVisible());
    // Lights and table decorations can still be changed once she eats.
    choose(1);
    EXPECT_EQ(topLightNo, 2);
    // A light leaves the step as it finds it; setting it back to Decoration would undo the move to
    // feeding.
    EXPECT_EQ(spa->state().stepNo, SpaStep::Food);
}

// --- The dance party ------------------------------------------------------------------------

TEST_F(SpaTeaPartyTest, TheLightAndTableChosenInTheSpaHangAtTheNextDanceParty) {
    buildWithPanelHome();
    choose(0);
    choose(1);  // light 2 is the last one chosen
    choose(5);  // table 3
    // From here the party is the running scene, and what it knows of the spa comes through the two
    // globals.
    engine::Scene* scene = runScene(DancePartyView::scene());
    DancePartyView* party = screenOf<DancePartyView>(scene);
    ASSERT_NE(party, nullptr);
    // Must be tested before use: the party has no such sprite when nothing was chosen, as the next
    // test shows.
    ASSERT_NE(party->sprites().topDecoration, nullptr);
    ASSERT_NE(party->sprites().tableDecoration, nullptr);
    EXPECT_EQ(party->sprites().topDecoration->picture(), "usedTopDecoLight2.png");
    EXPECT_EQ(party->sprites().tableDecoration->picture(), "usedBottomDeco3.png");
    EXPECT_TRUE(party->sprites().topDecoration->isVisible());
}

TEST_F(SpaTeaPartyTest, AFoodAloneLeavesTheDancePartyUndecorated) {
    buildWithPanelHome();
    choose(6);
    DancePartyView* party = screenOf<DancePartyView>(runScene(DancePartyView::scene()));
    ASSERT_NE(party, nullptr);
    // Null, not merely hidden: with the number at 0 the party holds no sprite for that line. Code
    // that uses these pointers has to allow for that.
    EXPECT_EQ(party->sprites().topDecoration, nullptr);
    EXPECT_EQ(party->sprites().tableDecoration, nullptr);
}
