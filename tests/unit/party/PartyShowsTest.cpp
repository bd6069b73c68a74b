// The four party scenes: what each button says and plays and when, how long
// it locks the buttons, the hands' choreographies, the popping balloons and
// the dance with its lights, radio and music.

#include "PartyTestFixture.h"
#include "nodes/ParticleSystem.h"

using engine::Sprite;
using engine::Vec2;
using namespace party_places;

namespace {

// The timetable of one scene, from which the three PartyShow tests take their expectations. Frames
// are counted from the tap at 60 a second, while the hands' delay and frame time are in seconds
// and go through toFrames.
struct Show {
    const char* name;
    Vec2 button;
    std::vector<std::string> atTheTap;  // effects played with the tap
    // Null for a scene with no timed sound, as with the radio, whose music already starts with the
    // tap.
    const char* sound;                  // the scene's timed sound
    std::vector<int> soundFrames;       // frames after the tap at which it plays
    int lockFrames;
    // The hands: their first and last pictures, the delay and the frame time.
    const char* boyFirst;
    const char* girlFirst;
    double handDelay;
    double frameTime;
    // Counts the closing normal picture too, so the hands end at handDelay + frameTime *
    // handFrames: 0.5 + 0.5 * 10 = 5.5 s for the drink.
    int handFrames;
    // The princess does not return to the girl_R-hand01.png she was built with, hence this field.
    // The boy ends on his first picture, so he needs none.
    const char* girlLast;
};

// The locks last 5, 5, 4.1 and 6 s. Lock and hands are independent: the drink's hands need 330
// frames against a lock of 300, the radio's 315 against 360. The three balloons have two pop
// sounds because two of them burst together.
const Show kShows[] = {
    {"Drink",
     kDrink,
     {"tap button.mp3", "let's drink something.mp3"},
     "Cheers Glass.mp3",
     {60, 120, 180, 240},
     300,
     "P4B_R-hand02-01.png",
     "P4G_R-hand02.png",
     0.5,
     0.5,
     10,
     "P4G_R-hand01.png"},
    {"Bugle",
     kBugle,
     {"tap button.mp3", "wow i love this bugal.mp3"},
     "kids bugle.mp3",
     {60, 120, 180, 240},
     300,
     "P4B_R-hand03.png",
     "P4G_R-hand04.png",
     0.5,
     0.5,
     10,
     "P4G_R-hand01.png"},
    {"Balloons",
     kBalloons,
     {"tap button.mp3", "ahha balloons.mp3"},
     "balloon pop.mp3",
     {120, 180},
     246,
     "P4B_R-hand05-01.png",
     "P4G_R-hand07-01.png",
     1.0,
     1.0,
     4,
     "P4G_R-hand01.png"},
    {"Radio",
     kRadio,
     {"tap button.mp3", "wonderful music.mp3", "last dancing light music track.mp3"},
     nullptr,
     {},
     360,
     "P4B_R-hand06-01.png",
     "P4G_R-hand08-01.png",
     0.5,
     0.25,
     19,
     "P4G_R-hand01.png"},
};

void PrintTo(const Show& show, std::ostream* os) { *os << show.name; }

int toFrames(double seconds) { return int(std::lround(seconds * 60)); }

class PartyShow : public PartyTest, public ::testing::WithParamInterface<Show> {};

}  // namespace

TEST_P(PartyShow, AButtonSpeaksPlaysItsSoundsOnTimeAndLocksTheButtonsForItsLength) {
    const Show& show = GetParam();
    DancePartyView* party = build();
    // The greeting has already been played by the build, so effects are compared from this mark
    // on.
    const size_t mark = effectsPlayed().size();
    tap(show.button);
    EXPECT_EQ(effectsSince(mark), show.atTheTap);
    EXPECT_EQ(party->state().touchReady, TouchReady::ScenePlaying);

    if (show.sound) {
        // Steps to one frame before the lock ends and collects the frames at which the sound was
        // heard. For the drink that is 299 steps, and the single step further down is the 300th,
        // which must free the buttons.
        EXPECT_EQ(stepAndHear(show.sound, show.lockFrames - 1), show.soundFrames);
    } else {
        step(show.lockFrames - 1);
    }
    EXPECT_EQ(party->state().touchReady, TouchReady::ScenePlaying);
    step();
    EXPECT_EQ(party->state().touchReady, TouchReady::Ready) << "ready again after the lock";
    if (show.sound) {
        // Ten more seconds, to show that the timed sound does not go on repeating once the scene
        // is over.
        EXPECT_EQ(stepAndHear(show.sound, 600), std::vector<int>{}) << "and nothing more";
    }
}

TEST_P(PartyShow, WhileASceneLocksTheButtonsNoButtonReacts) {
    const Show& show = GetParam();
    DancePartyView* party = build();
    tap(show.button);
    stepSeconds(0.5);
    const size_t mark = effectsPlayed().size();
    // Includes the scene's own button, so a scene can neither be interrupted nor restarted during
    // its lock.
    for (Vec2 button : {kDrink, kBugle, kBalloons, kRadio}) tap(button);
    for (const std::string& effect : effectsSince(mark)) EXPECT_NE(effect, "tap button.mp3");
    EXPECT_EQ(effectsSince(mark).size(), 0u);
    // Half a second has gone already, so this completes the original lock, for the drink 300 - 30
    // = 270 frames. If a refused tap had prolonged it, the check that follows would fail.
    step(show.lockFrames - toFrames(0.5));
    ASSERT_EQ(party->state().touchReady, TouchReady::Ready);
    const size_t ready = effectsPlayed().size();
    tap(kDrink);
    EXPECT_EQ(effectsSince(ready), (std::vector<std::string>{"tap button.mp3", "let's drink something.mp3"}));
}

TEST_P(PartyShow, BothRightHandsPlayTheirFramesOnceAfterTheDelayAndEndOnTheirNormalPicture) {
    const Show& show = GetParam();
    DancePartyView* party = build();
    Sprite* boy = party->sprites().boyHand;
    Sprite* girl = party->sprites().girlHand;
    tap(show.button);
    // One frame short of the delay, 29 for the drink. The two steps further on lead to frame 31,
    // just past the change, so the test does not depend on what shows at the exact border.
    step(toFrames(show.handDelay) - 1);
    EXPECT_EQ(boy->picture(), "P4B_R-hand-01.png") << "still waiting";
    EXPECT_EQ(girl->picture(), "girl_R-hand01.png");
    step(2);
    EXPECT_EQ(boy->picture(), show.boyFirst);
    EXPECT_EQ(girl->picture(), show.girlFirst);

    const int end = toFrames(show.handDelay + show.frameTime * show.handFrames);
    // 31 frames have passed since the tap, so this stops at end - 1: for the drink 31 + 298 = 329
    // of 330. The next step has to bring the normal picture and finish the action together.
    step(end - toFrames(show.handDelay) - 2);
    EXPECT_EQ(boy->numberOfRunningActions(), 1u) << "the last frame is still to come";
    step();
    EXPECT_EQ(boy->picture(), "P4B_R-hand-01.png");
    EXPECT_EQ(girl->picture(), show.girlLast);
    EXPECT_EQ(boy->numberOfRunningActions(), 0u);
    EXPECT_EQ(girl->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PartyShow, ::testing::ValuesIn(kShows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PartyTest, TheHandsRunThroughTheirWholeChoreographies) {
    DancePartyView* party = build();
    std::vector<std::string> boy, girl;
    // Collects the pictures seen in the given number of frames, starting afresh at each call.
    // Repeats in a row count once, so the lists show the order of pictures and not how long each
    // is held.
    auto watch = [&](int frames) {
        boy.clear();
        girl.clear();
        for (int f = 0; f < frames; ++f) {
            step();
            if (boy.empty() || boy.back() != party->sprites().boyHand->picture())
                boy.push_back(party->sprites().boyHand->picture());
            if (girl.empty() || girl.back() != party->sprites().girlHand->picture())
                girl.push_back(party->sprites().girlHand->picture());
        }
    };
    // The bugle, watched whole: an opening frame, four rounds of two, the normal picture.
    tap(kBugle);
    // One opening frame, four rounds of two and the normal picture make 10 frames of 0.5 s, which
    // with the delay of 0.5 s come to 5.5 s. This also outlasts the lock of 5 s, so the radio can
    // be tapped next.
    watch(toFrames(5.5) + 1);
    std::vector<std::string> expectedBoy = {"P4B_R-hand-01.png", "P4B_R-hand03.png"};
    std::vector<std::string> expectedGirl = {"girl_R-hand01.png", "P4G_R-hand04.png"};
    for (int i = 0; i < 4; ++i) {
        expectedBoy.insert(expectedBoy.end(), {"P4B_R-hand04-01.png", "P4B_R-hand04-02.png"});
        expectedGirl.insert(expectedGirl.end(), {"P4G_R-hand05.png", "P4G_R-hand06.png"});
    }
    expectedBoy.push_back("P4B_R-hand-01.png");
    expectedGirl.push_back("P4G_R-hand01.png");
    EXPECT_EQ(boy, expectedBoy);
    EXPECT_EQ(girl, expectedGirl);

    // The dance, watched whole: six rounds of three frames, then the normal picture.
    tap(kRadio);
    // Six rounds of three and the normal picture are 19 frames of 0.25 s, and with the delay 5.25
    // s.
    watch(toFrames(5.25) + 1);
    expectedBoy = {"P4B_R-hand-01.png"};
    // She starts from the picture the bugle left her with, no longer from girl_R-hand01.png.
    expectedGirl = {"P4G_R-hand01.png"};
    for (int i = 0; i < 6; ++i) {
        expectedBoy.insert(expectedBoy.end(), {"P4B_R-hand06-01.png", "P4B_R-hand06-02.png", "P4B_R-hand06-03.png"});
        expectedGirl.insert(expectedGirl.end(), {"P4G_R-hand08-01.png", "P4G_R-hand08-02.png", "P4G_R-hand08-03.png"});
    }
    expectedBoy.push_back("P4B_R-hand-01.png");
    expectedGirl.push_back("P4G_R-hand01.png");
    EXPECT_EQ(boy, expectedBoy);
    EXPECT_EQ(girl, expectedGirl);
}

TEST_F(PartyTest, ReplayingASceneRightAfterItsLockRestartsTheHandsFromTheirFirstFrame) {
    DancePartyView* party = build();
    tap(kDrink);
    // The lock ends at frame 300 but the hands run until 330, which leaves half a second in which
    // a new scene can begin over the old run.
    step(300);
    ASSERT_EQ(party->state().touchReady, TouchReady::Ready);
    EXPECT_EQ(party->sprites().boyHand->numberOfRunningActions(), 1u) << "the first drink's hands are not done yet";
    tap(kDrink);
    step(toFrames(0.5) + 1);
    EXPECT_EQ(party->sprites().boyHand->picture(), "P4B_R-hand02-01.png");
    EXPECT_EQ(party->sprites().girlHand->picture(), "P4G_R-hand02.png");
    step(toFrames(0.5));
    EXPECT_EQ(party->sprites().boyHand->picture(), "P4B_R-hand02-01.png") << "the new run's second frame";
    // The boy's first two frames look the same, so it is the princess's picture that proves the
    // new run has moved on.
    EXPECT_EQ(party->sprites().girlHand->picture(), "P4G_R-hand03-01.png");
    // Two would mean that the old run was still going and changing the same sprite's picture.
    EXPECT_EQ(party->sprites().boyHand->numberOfRunningActions(), 1u);
}

// With pictures this large the drink button covers the bugle's place.
TEST_F(PartyTest, ATouchOnTwoButtonsAtOnceStartsOnlyTheFirstScene) {
    // Written before the build so that the party takes it up. Centred on x 545 and 400 wide, the
    // drink button then reaches from 345 to 745, past the bugle button's 695.
    writePicture("P4_button01.png", 400, 400);
    DancePartyView* party = build();
    // Both boxes must contain the point, or the tap would touch one button and the test would show
    // nothing about choosing between two.
    ASSERT_TRUE(party->button(DancePartyView::kDrinkButton)->boundingBox().containsPoint(kBugle));
    ASSERT_TRUE(party->button(DancePartyView::kBugleButton)->boundingBox().containsPoint(kBugle));
    const size_t mark = effectsPlayed().size();
    tap(kBugle);
    EXPECT_EQ(effectsSince(mark), (std::vector<std::string>{"tap button.mp3", "let's drink something.mp3"}));
    // Listens for the drink's whole lock, so a bugle scene started silently alongside would be
    // noticed by its timed sound.
    EXPECT_EQ(stepAndHear("kids bugle.mp3", 300), std::vector<int>{});
}

TEST_F(PartyTest, ATouchAwayFromTheButtonsStartsNothing) {
    DancePartyView* party = build();
    const size_t mark = effectsPlayed().size();
    tap(kNothing);
    stepSeconds(5);
    EXPECT_EQ(effectsSince(mark), std::vector<std::string>{});
    EXPECT_EQ(party->state().touchReady, TouchReady::Ready);
}

// --- Balloons ---------------------------------------------------------------------

TEST_F(PartyTest, TheBalloonsAppearAtOnceAndPopTwoAtTwoSecondsAndOneAtThree) {
    DancePartyView* party = build();
    Sprite* orange = party->balloon(0);
    Sprite* pink = party->balloon(1);
    Sprite* lavender = party->balloon(2);
    tap(kBalloons);
    step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(party->rope(i)->opacity(), 255) << i;
        EXPECT_EQ(party->balloon(i)->opacity(), 255) << i;
    }
    // Each step from here on is a difference of two times since the tap, which keeps the total
    // exact: 1 + 121 = 122 frames, or 2.0333 s, two frames after the first pop.
    step(toFrames(2.0333) - 1);
    EXPECT_EQ(lavender->picture(), "P4_lovender-blast.png");
    EXPECT_EQ(pink->picture(), "P4_pink-blast.png");
    EXPECT_EQ(orange->picture(), "P4_orange.png");

    step(toFrames(2.3333) - toFrames(2.0333));  // swollen and fading
    EXPECT_NEAR(lavender->scale(), 1.5, 1e-4);
    EXPECT_GT(lavender->opacity(), 0);
    step(2);  // 2.3667 s: gone
    EXPECT_EQ(lavender->opacity(), 0);
    EXPECT_EQ(pink->opacity(), 0);
    EXPECT_EQ(orange->opacity(), 255);

    // The orange balloon goes through the same burst a second later: 200 - 142 = 58 frames lead to
    // 3.3333 s, where it is still fading.
    step(toFrames(3.3333) - toFrames(2.3667));
    EXPECT_EQ(orange->picture(), "P4_orange-blast.png");
    EXPECT_GT(orange->opacity(), 0);
    step(2);
    EXPECT_EQ(orange->opacity(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(party->rope(i)->opacity(), 255) << "the ropes stay";

    // Leads to frame 240, exactly 4 s, when the ropes must still be seen. They vanish at 4.01 s,
    // within the next frame.
    step(toFrames(4.0) - toFrames(3.3667));
    EXPECT_EQ(party->rope(0)->opacity(), 255);
    step(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(party->rope(i)->opacity(), 0) << "gone at 4.01 s";

    // Made whole again, unseen, for the next time.
    for (auto [balloon, picture] :
         {std::pair{orange, "P4_orange.png"}, std::pair{pink, "P4_pink.png"}, std::pair{lavender, "P4_lovender.png"}}) {
        EXPECT_EQ(balloon->picture(), picture);
        EXPECT_FLOAT_EQ(balloon->scale(), 1);
        EXPECT_EQ(balloon->numberOfRunningActions(), 0u);
    }
}

TEST_F(PartyTest, BalloonsCanPopAgainOnTheNextTap) {
    DancePartyView* party = build();
    tap(kBalloons);
    // 4.1 s are 246 frames, the whole lock, so the second tap comes as early as it can be
    // accepted.
    step(toFrames(4.1));
    ASSERT_EQ(party->state().touchReady, TouchReady::Ready);
    tap(kBalloons);
    step();
    EXPECT_EQ(party->balloon(0)->opacity(), 255);
    // One frame was used up by the step above, so the pops due at 120 and 180 after the tap are
    // heard at 119 and 179.
    EXPECT_EQ(stepAndHear("balloon pop.mp3", 250), (std::vector<int>{119, 179}));
    EXPECT_EQ(party->balloon(2)->opacity(), 0);
}

// --- The dance --------------------------------------------------------------------

TEST_F(PartyTest, TheDanceShowsNotesShakesTheRadioAndCutsItsMusicAtFiveAndAHalfSeconds) {
    DancePartyView* party = build();
    Sprite* radio = party->button(DancePartyView::kRadioButton);
    tap(kRadio);
    EXPECT_TRUE(party->sprites().musicNotes->isVisible());
    // Looks up the id under which the music was played. It stays 0 if there was no such call, and
    // that is ruled out before the id is used.
    unsigned musicId = 0;
    for (const auto& c : audio().calls)
        if (c.op == "playEffect" && c.file == "last dancing light music track.mp3") musicId = c.id;
    ASSERT_NE(musicId, 0u);
    EXPECT_EQ(party->musicTrack(), musicId);

    // The shake swings over in three frames: 2 degrees at 0.05 s and -2 at 0.1 s.
    step(toFrames(0.05));
    EXPECT_NEAR(radio->rotation(), 2, 1e-3);
    step(toFrames(0.05));
    EXPECT_NEAR(radio->scale(), 0.62, 1e-4);
    EXPECT_NEAR(radio->rotation(), -2, 1e-3);

    // Asks for a stop of this very id, so stopping some other effect would not count.
    auto stopped = [&] {
        for (const auto& c : audio().calls)
            if (c.op == "stopEffect" && c.id == musicId) return true;
        return false;
    };
    // 6 frames have passed, so 330 - 6 - 1 = 323 lead to frame 329, where music and notes must
    // still be there. The following step ends both.
    step(toFrames(5.5) - toFrames(0.1) - 1);
    EXPECT_FALSE(stopped());
    EXPECT_TRUE(party->sprites().musicNotes->isVisible());
    step();
    EXPECT_TRUE(stopped());
    EXPECT_FALSE(party->sprites().musicNotes->isVisible());

    // Calm again: a slow pulse, the tilt left where the shake had it.
    const float tilt = radio->rotation();
    EXPECT_LE(std::fabs(tilt), 2.0f);
    step(toFrames(0.5));
    EXPECT_NEAR(radio->scale(), 0.62, 1e-4);
    step(toFrames(0.5));
    EXPECT_NEAR(radio->scale(), 0.6, 1e-4);
    EXPECT_FLOAT_EQ(radio->rotation(), tilt);
    // The pulse alone is left; a shake that went on would be a second action and would also change
    // the tilt.
    EXPECT_EQ(radio->numberOfRunningActions(), 1u);
}

TEST_F(PartyTest, TheDancingLightsFlashTheirEighteenFramesAndGoDark) {
    DancePartyView* party = build();
    Sprite* lights = party->sprites().dancingLights;
    tap(kRadio);
    step();
    EXPECT_EQ(lights->opacity(), 255);
    // Starts with the picture already on the sprite, so the list has 19 entries for the 18 frames:
    // the first, three rounds of four and a closing six.
    std::vector<std::string> shown = {lights->picture()};
    for (int f = 0; f < toFrames(5.2); ++f) {
        step();
        if (shown.back() != lights->picture()) shown.push_back(lights->picture());
    }
    std::vector<std::string> expected = {"P4_DL_ani01.png"};
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), {"P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani01.png"});
    expected.insert(expected.end(), {"P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani03.png",
                                     "P4_DL_ani04.png", "P4_DL_ani01.png"});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(lights->opacity(), 0) << "dark after 5.1 s";
}

TEST_F(PartyTest, TheBoysHeadBobsDuringTheDanceAndComesBackStraight) {
    DancePartyView* party = build();
    engine::Layer* head = party->sprites().boyHead;
    tap(kRadio);
    // 0.62 s are 37.2 frames, rounded to 37, which is 0.617 s. The next step adds 52 - 37 = 15
    // frames and reaches 0.867 s, so the two checks catch opposite swings.
    step(toFrames(0.5 + 0.12));  // 0.617 s: nearly turned one way
    EXPECT_GT(head->rotation(), 0.2);
    step(toFrames(0.87) - toFrames(0.62));  // 0.867 s: nearly the other
    EXPECT_LT(head->rotation(), -0.2);
    step(toFrames(2.5) - toFrames(0.87));
    EXPECT_FLOAT_EQ(head->rotation(), 0);
    EXPECT_EQ(head->numberOfRunningActions(), 0u);
    EXPECT_EQ(head->anchorPoint(), Vec2(0.5f, 0));
}

TEST_F(PartyTest, AfterTheFirstDanceTheRadioPulsesALittleLessThanAtTheBuild) {
    DancePartyView* party = build();
    Sprite* radio = party->button(DancePartyView::kRadioButton);
    stepTo(0.5);
    EXPECT_NEAR(radio->scale(), 0.63, 1e-4);
    tap(kRadio);
    // The calm pulse begins at 5.5 s and peaks half a second later, at frame 360. Its top is 0.62,
    // where the pulse from the build reached 0.63.
    step(toFrames(6));  // calm since 5.5 s, at the top of the pulse now
    EXPECT_NEAR(radio->scale(), 0.62, 1e-4);
}
