#pragma once
// The dance party: an evening garden by the pool where the princess, now
// joined by a boy, celebrates under the decorations chosen at the tea party.
// A sun travels slowly across the sky, clouds drift, the props sway, and
// four party buttons (a drink, a bugle, balloons and a radio) each start a
// short party scene. While a scene plays the buttons do not react; the sun
// still bounces when it is touched.
//
// One class in two rooms: DancePartyView.cpp builds the scene and its idle
// life and routes the touches, DancePartyViewShows.cpp is the four party
// scenes with their hands, sounds, balloons, lights and music.

#include <cstdint>
#include <memory>

#include "ActivityKit.h"
#include "Backdrop.h"
#include "CharacterRig.h"
#include "ScreenFrame.h"
#include "nodes/Layer.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"

class SettingPanal;

// The party's state code by name; the stored values are the ones the design gives.
struct TouchReady {
    enum : int32_t { ScenePlaying = TouchGate::kClosed, Ready = TouchGate::kOpen };  // Ready: the party buttons react
};

// What the party keeps; tests read it through DancePartyView::state().
struct DancePartyViewState {
    int32_t touchReady = TouchReady::Ready;
};

// The sprites the DancePartyView builds; tests and tools reach them through sprites().
struct DancePartyViewSprites {
    engine::Sprite* topDecoration = nullptr;
    engine::Sprite* tableDecoration = nullptr;
    engine::Sprite* boyHand = nullptr;
    engine::Layer* boyHead = nullptr;
    engine::Sprite* boyEyeballLeft = nullptr;
    engine::Sprite* boyEyeballRight = nullptr;
    engine::Sprite* boyEyelids = nullptr;
    engine::Sprite* girlHand = nullptr;
    engine::Layer* girlHead = nullptr;
    engine::Sprite* girlEyeballLeft = nullptr;
    engine::Sprite* girlEyeballRight = nullptr;
    engine::Sprite* girlEyelids = nullptr;
    engine::ParticleSystem* musicNotes = nullptr;
    engine::Sprite* dancingLights = nullptr;
};

class DancePartyView : public ActivityScreen, private DancePartyViewState, private DancePartyViewSprites {
public:
    // The party buttons in the order a touch tries them.
    enum PartyButton { kDrinkButton = 0, kBugleButton = 1, kBalloonButton = 2, kRadioButton = 3 };
    static constexpr int kPartyButtonCount = 4;

    // How long each scene keeps the buttons locked, in seconds.
    static constexpr float kDrinkLock = 5.0f;
    static constexpr float kBugleLock = 5.0f;
    static constexpr float kBalloonLock = 4.1f;
    static constexpr float kDanceLock = 6.0f;
    // The dance's music and notes end this long after the radio was tapped.
    static constexpr float kDanceMusicSeconds = 5.5f;
    static constexpr float kBlinkInterval = 4.0f;

    static std::unique_ptr<engine::Scene> scene();
    bool init() override;

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // --- Idle life ----------------------------------------------------------
    void setTouchON();
    void bg_anim();
    // Blinks both of them at once.
    void charEyeBlink();
    // All four eyeballs follow the finger, each from its own rest position.
    void charEyeRotateStart(engine::Vec2 point);
    void charEyeRotateStop();

    // --- The party scenes (DancePartyViewShows.cpp) ---------------------------
    void activityDrinking();
    void activityPow();
    void activityBallon();
    void activityDance();
    // The end of the dance: the music is cut and the radio calms down.
    void stopRadioParticle();
    // One effect each; the scenes run them on repeating timers that stop
    // by themselves after their last call.
    void soundCheers();
    void soundAirPow();
    void soundBalloonPop();

    // --- What the screen shows, for tests and tools --------------------------
    const DancePartyViewState& state() const { return *this; }
    const DancePartyViewSprites& sprites() const { return *this; }
    unsigned musicTrack() const { return musicTrackId; }
    float eyeFollow() const { return eyeFollowFactor; }

    engine::Sprite* background() const { return backdrop_.background(); }
    engine::Sprite* sun() const { return backdrop_.sun(); }
    engine::Sprite* cloud(int i) const { return backdrop_.cloud(i); }
    const Backdrop& backdrop() const { return backdrop_; }
    SettingPanal* settingPanel() const { return panel_; }
    // Null when nothing was chosen at the tea party.

    const CharacterRig& girlRig() const { return girlRig_; }
    const CharacterRig& boyRig() const { return boyRig_; }

    engine::Sprite* button(PartyButton which) const { return buttons_[which]; }
    // Ropes and balloons 0..2: orange, pink, lavender.
    engine::Sprite* rope(int i) const { return i >= 0 && i < 3 ? ropes_[i] : nullptr; }
    engine::Sprite* balloon(int i) const { return i >= 0 && i < 3 ? balloons_[i] : nullptr; }

private:
    // DancePartyView.cpp: the build.
    void buildGarden();
    void buildDecorations();
    void buildBoy();
    void buildGirl();
    void buildPartyProps();
    void nameShowPictures();
    void bounceSun();

    // DancePartyViewShows.cpp
    void pressButton(PartyButton which);
    void stopHands();
    // A sound operation every `every` s, the first after `first` s, `calls` times.
    void startSoundTimer(void (DancePartyView::*sound)(), int& callsLeft, int calls, float first);
    // Counts one call of a sound timer; the last one stops it.
    void countSoundCall(void (DancePartyView::*sound)(), int& callsLeft, float every);

    Backdrop backdrop_;
    CharacterRig girlRig_;
    CharacterRig boyRig_;
    TouchGate touchGate_;

    SettingPanal* panel_ = nullptr;
    engine::Sprite* buttons_[kPartyButtonCount] = {};
    engine::Sprite* ropes_[3] = {};
    engine::Sprite* balloons_[3] = {};

    int cheersLeft_ = 0;  // calls of soundCheers still to come
    int bugleLeft_ = 0;   // of soundAirPow
    int popsLeft_ = 0;    // of soundBalloonPop

    unsigned musicTrackId = 0;  // the dance music, to cut it at the end of the dance
    float eyeFollowFactor = 0.008f;
};
