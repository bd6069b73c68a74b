// The four party scenes: clinking glasses, blowing bugles, three popping
// balloons and a dance under flashing lights to the radio's music. Each is a
// fixed choreography of the two right hands, timed sounds and props that
// appear and vanish; the buttons stay locked while it plays.

#include "DancePartyView.h"

#include <array>

#include "FrameStrip.h"
#include "ScreenFrame.h"
#include "actions/Action.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

constexpr const char* kTapButton = "tap button.mp3";

struct ButtonScene {
    const char* voice;
    void (DancePartyView::*scene)();
    float lock;
};
// By PartyButton.
constexpr ButtonScene kButtonScenes[] = {
    {"let's drink something.mp3", &DancePartyView::activityDrinking, DancePartyView::kDrinkLock},
    {"wow i love this bugal.mp3", &DancePartyView::activityPow, DancePartyView::kBugleLock},
    {"ahha balloons.mp3", &DancePartyView::activityBallon, DancePartyView::kBalloonLock},
    {"wonderful music.mp3", &DancePartyView::activityDance, DancePartyView::kDanceLock},
};
static_assert(std::size(kButtonScenes) == DancePartyView::kPartyButtonCount);

constexpr const char* kCheers = "Cheers Glass.mp3";
constexpr const char* kBugle = "kids bugle.mp3";
constexpr const char* kBalloonPop = "balloon pop.mp3";
constexpr const char* kDanceMusic = "last dancing light music track.mp3";

// Glasses and bugles clink or sound four times, a second apart from 1 s on;
// the balloons pop at 2 s and 3 s.
constexpr int kCheersCalls = 4, kBugleCalls = 4, kPopCalls = 2;
constexpr float kCheersFirst = 1, kCheersEvery = 1;
constexpr float kBugleFirst = 1, kBugleEvery = 1;
constexpr float kPopFirst = 2, kPopEvery = 1;

// --- The hands: each strip ends on the hand's normal picture ------------------

// clang-format off
constexpr const char* kBoyDrink[] = {
    "P4B_R-hand02-01.png", "P4B_R-hand02-01.png", "P4B_R-hand02-02.png", "P4B_R-hand02-01.png",
    "P4B_R-hand02-02.png", "P4B_R-hand02-01.png", "P4B_R-hand02-02.png", "P4B_R-hand02-01.png",
    "P4B_R-hand02-02.png", "P4B_R-hand-01.png",
};
constexpr const char* kGirlDrink[] = {
    "P4G_R-hand02.png",    "P4G_R-hand03-01.png", "P4G_R-hand03-02.png", "P4G_R-hand03-01.png",
    "P4G_R-hand03-02.png", "P4G_R-hand03-01.png", "P4G_R-hand03-02.png", "P4G_R-hand03-01.png",
    "P4G_R-hand03-02.png", "P4G_R-hand01.png",
};
constexpr const char* kBoyBugle[] = {
    "P4B_R-hand03.png",    "P4B_R-hand04-01.png", "P4B_R-hand04-02.png", "P4B_R-hand04-01.png",
    "P4B_R-hand04-02.png", "P4B_R-hand04-01.png", "P4B_R-hand04-02.png", "P4B_R-hand04-01.png",
    "P4B_R-hand04-02.png", "P4B_R-hand-01.png",
};
// clang-format on
constexpr const char* kGirlBugle[] = {
    "P4G_R-hand04.png", "P4G_R-hand05.png", "P4G_R-hand06.png", "P4G_R-hand05.png", "P4G_R-hand06.png",
    "P4G_R-hand05.png", "P4G_R-hand06.png", "P4G_R-hand05.png", "P4G_R-hand06.png", "P4G_R-hand01.png",
};
// clang-format off
constexpr const char* kBoyBalloons[] = {
    "P4B_R-hand05-01.png", "P4B_R-hand05-02.png", "P4B_R-hand05-01.png", "P4B_R-hand-01.png",
};
constexpr const char* kGirlBalloons[] = {
    "P4G_R-hand07-01.png", "P4G_R-hand07-02.png", "P4G_R-hand07-03.png", "P4G_R-hand01.png",
};
constexpr const char* kBoyDance[] = {
    "P4B_R-hand06-01.png", "P4B_R-hand06-02.png", "P4B_R-hand06-03.png",
    "P4B_R-hand06-01.png", "P4B_R-hand06-02.png", "P4B_R-hand06-03.png",
    "P4B_R-hand06-01.png", "P4B_R-hand06-02.png", "P4B_R-hand06-03.png",
    "P4B_R-hand06-01.png", "P4B_R-hand06-02.png", "P4B_R-hand06-03.png",
    "P4B_R-hand06-01.png", "P4B_R-hand06-02.png", "P4B_R-hand06-03.png",
    "P4B_R-hand06-01.png", "P4B_R-hand06-02.png", "P4B_R-hand06-03.png",
    "P4B_R-hand-01.png",
};
constexpr const char* kGirlDance[] = {
    "P4G_R-hand08-01.png", "P4G_R-hand08-02.png", "P4G_R-hand08-03.png",
    "P4G_R-hand08-01.png", "P4G_R-hand08-02.png", "P4G_R-hand08-03.png",
    "P4G_R-hand08-01.png", "P4G_R-hand08-02.png", "P4G_R-hand08-03.png",
    "P4G_R-hand08-01.png", "P4G_R-hand08-02.png", "P4G_R-hand08-03.png",
    "P4G_R-hand08-01.png", "P4G_R-hand08-02.png", "P4G_R-hand08-03.png",
    "P4G_R-hand08-01.png", "P4G_R-hand08-02.png", "P4G_R-hand08-03.png",
    "P4G_R-hand01.png",
};
// clang-format on
static_assert(std::size(kBoyDrink) == 10 && std::size(kGirlDrink) == 10);
static_assert(std::size(kBoyBugle) == 10 && std::size(kGirlBugle) == 10);
static_assert(std::size(kBoyDance) == 19 && std::size(kGirlDance) == 19);

struct HandShow {
    float delay;
    FrameStrip boy;
    FrameStrip girl;
};
constexpr HandShow kDrinkHands{0.5f, {kBoyDrink, 0.5f}, {kGirlDrink, 0.5f}};
constexpr HandShow kBugleHands{0.5f, {kBoyBugle, 0.5f}, {kGirlBugle, 0.5f}};
constexpr HandShow kBalloonHands{1.0f, {kBoyBalloons, 1.0f}, {kGirlBalloons, 1.0f}};
constexpr HandShow kDanceHands{0.5f, {kBoyDance, 0.25f}, {kGirlDance, 0.25f}};

ActionPtr handAnimation(float delay, const FrameStrip& strip) {
    return sequence(delayTime(delay), animate(strip.animation()));
}

// --- Balloons ---------------------------------------------------------------------

constexpr float kShowFade = 0.01f;
constexpr float kRopesShown = 4.0f;

struct BalloonPop {
    const char* burst;
    const char* normal;
    float delay;
};
// By balloon: orange, pink, lavender.
constexpr BalloonPop kBalloonPops[] = {
    {"P4_orange-blast.png", "P4_orange.png", 3.0f},
    {"P4_pink-blast.png", "P4_pink.png", 2.0f},
    {"P4_lovender-blast.png", "P4_lovender.png", 2.0f},
};
constexpr int kOrange = 0, kPink = 1, kLavender = 2;

ActionPtr oneFrame(const char* picture, float seconds) {
    Animation a;
    a.frames = {picture};
    a.delayPerFrame = seconds;
    return animate(a);
}

// It shows at once, waits, bursts, swells and vanishes, and is made whole
// again (unseen) for the next time.
ActionPtr balloonPop(const BalloonPop& pop) {
    return sequence(fadeTo(kShowFade, 255), delayTime(pop.delay), oneFrame(pop.burst, 0.1f), scaleTo(0.15f, 1.5f),
                    fadeTo(0.1f, 0), oneFrame(pop.normal, 0.1f), scaleTo(0.01f, 1.0f));
}

// --- The dance ----------------------------------------------------------------------

// clang-format off
constexpr const char* kLightFrames[] = {
    "P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani01.png",
    "P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani01.png",
    "P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani01.png",
    "P4_DL_ani02.png", "P4_DL_ani03.png", "P4_DL_ani04.png", "P4_DL_ani03.png",
    "P4_DL_ani04.png", "P4_DL_ani01.png",
};
// clang-format on
static_assert(std::size(kLightFrames) == 18);
constexpr FrameStrip kLights{kLightFrames, 0.25f};
constexpr float kLightsDelay = 0.5f, kLightsFadeOut = 0.1f;

// The radio pulses around 0.6 times the fit scale: quick while the music
// plays, slow again afterwards.
constexpr float kRadioScale = 0.6f, kRadioPulse = 0.62f;
constexpr float kRadioDancePulseSeconds = 0.1f, kRadioIdlePulseSeconds = 0.5f;
constexpr float kRadioShake = 2, kRadioShakeSeconds = 0.05f;

ActionPtr radioPulse(float seconds) {
    const float fit = layout::fit();
    return repeatForever(sequence(scaleTo(seconds, kRadioPulse * fit), scaleTo(seconds, kRadioScale * fit)));
}

// A small bob of the boy's head, about the bottom centre of the canvas.
ActionPtr headBob() {
    return sequence(delayTime(0.5f), rotateTo(0.12f, 0.25f), rotateTo(0.25f, -0.25f), delayTime(0.5f),
                    rotateTo(0.25f, 0.25f), delayTime(0.5f), rotateTo(0.25f, -0.25f), rotateTo(0.12f, 0));
}

}  // namespace

// Named while the screen is built, so the shows' pictures are ready with it.
void DancePartyView::nameShowPictures() {
    for (const HandShow& show : {kDrinkHands, kBugleHands, kBalloonHands, kDanceHands}) {
        boyHand->mayShow(show.boy.frames);
        girlHand->mayShow(show.girl.frames);
    }
    for (size_t i = 0; i < std::size(kBalloonPops); ++i)
        balloons_[i]->mayShow(std::array{kBalloonPops[i].burst, kBalloonPops[i].normal});
    dancingLights->mayShow(kLights.frames);
}

// --- The buttons ----------------------------------------------------------------------

void DancePartyView::pressButton(PartyButton which) {
    const ButtonScene& b = kButtonScenes[which];
    audio().playEffect(kTapButton);
    audio().playEffect(b.voice);
    (this->*b.scene)();
    // The buttons are ignored while the gate is closed, so no opening is pending here.
    touchGate_.closeFor(b.lock);
}

// A new scene takes the hands from wherever an earlier one left them.
void DancePartyView::stopHands() {
    boyHand->stopAllActions();
    girlHand->stopAllActions();
}

void DancePartyView::startSoundTimer(void (DancePartyView::*sound)(), int& callsLeft, int calls, float first) {
    unschedule(sound);
    callsLeft = calls;
    schedule(sound, first);
}

void DancePartyView::countSoundCall(void (DancePartyView::*sound)(), int& callsLeft, float every) {
    if (callsLeft <= 0) return;  // not on a timer
    if (--callsLeft == 0)
        unschedule(sound);
    else
        schedule(sound, every);  // the running timer takes the interval for the calls to come
}

void DancePartyView::soundCheers() {
    audio().playEffect(kCheers);
    countSoundCall(&DancePartyView::soundCheers, cheersLeft_, kCheersEvery);
}

void DancePartyView::soundAirPow() {
    audio().playEffect(kBugle);
    countSoundCall(&DancePartyView::soundAirPow, bugleLeft_, kBugleEvery);
}

void DancePartyView::soundBalloonPop() {
    audio().playEffect(kBalloonPop);
    countSoundCall(&DancePartyView::soundBalloonPop, popsLeft_, kPopEvery);
}

// --- Drink and bugle ---------------------------------------------------------------

void DancePartyView::activityDrinking() {
    stopHands();
    startSoundTimer(&DancePartyView::soundCheers, cheersLeft_, kCheersCalls, kCheersFirst);
    boyHand->runAction(handAnimation(kDrinkHands.delay, kDrinkHands.boy));
    girlHand->runAction(handAnimation(kDrinkHands.delay, kDrinkHands.girl));
}

void DancePartyView::activityPow() {
    stopHands();
    startSoundTimer(&DancePartyView::soundAirPow, bugleLeft_, kBugleCalls, kBugleFirst);
    boyHand->runAction(handAnimation(kBugleHands.delay, kBugleHands.boy));
    girlHand->runAction(handAnimation(kBugleHands.delay, kBugleHands.girl));
}

// --- Balloons ------------------------------------------------------------------------

void DancePartyView::activityBallon() {
    stopHands();
    for (int i = 0; i < 3; ++i) {
        ropes_[i]->stopAllActions();
        balloons_[i]->stopAllActions();
    }
    for (Sprite* rope : ropes_)
        rope->runAction(sequence(fadeTo(kShowFade, 255), delayTime(kRopesShown), fadeTo(kShowFade, 0)));
    startSoundTimer(&DancePartyView::soundBalloonPop, popsLeft_, kPopCalls, kPopFirst);
    boyHand->runAction(handAnimation(kBalloonHands.delay, kBalloonHands.boy));
    balloons_[kLavender]->runAction(balloonPop(kBalloonPops[kLavender]));
    girlHand->runAction(handAnimation(kBalloonHands.delay, kBalloonHands.girl));
    balloons_[kPink]->runAction(balloonPop(kBalloonPops[kPink]));
    balloons_[kOrange]->runAction(balloonPop(kBalloonPops[kOrange]));
}

// --- The dance -------------------------------------------------------------------------

void DancePartyView::activityDance() {
    stopHands();
    dancingLights->stopAllActions();

    musicNotes->setVisible(true);
    scheduleOnce(&DancePartyView::stopRadioParticle, kDanceMusicSeconds);

    Sprite* radio = buttons_[kRadioButton];
    radio->stopAllActions();
    radio->runAction(radioPulse(kRadioDancePulseSeconds));
    radio->runAction(
        repeatForever(sequence(rotateTo(kRadioShakeSeconds, kRadioShake), rotateTo(kRadioShakeSeconds, -kRadioShake))));

    boyHead->runAction(headBob());

    dancingLights->runAction(sequence(fadeTo(kShowFade, 255), delayTime(kLightsDelay), animate(kLights.animation()),
                                      fadeTo(kLightsFadeOut, 0)));

    musicTrackId = audio().playEffect(kDanceMusic);

    boyHand->runAction(handAnimation(kDanceHands.delay, kDanceHands.boy));
    girlHand->runAction(handAnimation(kDanceHands.delay, kDanceHands.girl));
}

// The music is cut if it is still playing; the radio keeps the tilt its
// shake had reached and pulses slowly again.
void DancePartyView::stopRadioParticle() {
    if (musicTrackId != 0) audio().stopEffect(musicTrackId);
    musicNotes->setVisible(false);
    Sprite* radio = buttons_[kRadioButton];
    radio->stopAllActions();
    radio->runAction(radioPulse(kRadioIdlePulseSeconds));
}
