#pragma once
// The swimming pool: the princess sits on a deck chair under an umbrella,
// a drink stands on the table beside her, a ball and a swim tube float in
// the pool and a toy duck paddles along the front. Tapping a toy makes her
// swim to it; tapping the drink brings her back to the chair (from the
// water) and puts the drink in her reach; dragging it to her mouth makes
// her drink. The props, plants and water move by themselves meanwhile, and
// she talks every few seconds.
//
// One class in three rooms: Pool_View.cpp builds the scene and its idle
// life and routes the touches, Pool_ViewSwim.cpp is the swims and the way
// back to the chair, Pool_ViewDrink.cpp is the drink.

#include <cstdint>
#include <memory>

#include "ActivityKit.h"
#include "Backdrop.h"
#include "CharacterRig.h"
#include "FrameStrip.h"
#include "ScreenFrame.h"
#include "nodes/Layer.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"

class SettingPanal;

// The pool's state codes by name; the stored values are the ones the design gives.
struct SwimReady {
    enum : int32_t { Swimming = 0, Ready = 1 };  // Ready: a toy tap starts a swim
};
struct DrinkStep {
    enum : int32_t { AtStart = 0, InWater = 1, FetchedBack = 2 };  // FetchedBack: to the chair from the water
};
struct DrinkState {
    enum : int32_t { Waiting = 1, InHand = 2, Finished = 3 };
};

// What the pool keeps of the visit; tests read it through Pool_View::state().
struct Pool_ViewState {
    int32_t swimReady = SwimReady::Ready;
    int32_t swimToy = 0;  // Pool_View::SwimToy: none, swimming to the ball, to the tube
    int32_t drinkStep = DrinkStep::AtStart;
    int32_t drinkState = DrinkState::Waiting;
};

// The sprites the Pool_View builds; tests and tools reach them through sprites().
struct Pool_ViewSprites {
    engine::Sprite* water = nullptr;
    engine::Sprite* hintPointer = nullptr;
    engine::Sprite* mouthArea = nullptr;
    engine::Sprite* umbrella = nullptr;
    engine::Sprite* deckChair = nullptr;
    engine::Sprite* duck = nullptr;
    engine::Sprite* ball = nullptr;
    engine::Sprite* ballHitArea = nullptr;
    engine::Sprite* ballShadow = nullptr;
    engine::Sprite* tube = nullptr;
    engine::Sprite* drinkOnTable = nullptr;
    engine::Sprite* drinkInHand = nullptr;
    engine::Layer* bodyLayer = nullptr;
    engine::Layer* headLayer = nullptr;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* drinkingOverlay = nullptr;
    engine::Sprite* restingOverlay = nullptr;
    engine::Sprite* eyeWhiteLeft = nullptr;
    engine::Sprite* eyeWhiteRight = nullptr;
    engine::Sprite* eyeballLeft = nullptr;
    engine::Sprite* eyeballRight = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* eyelids = nullptr;
    engine::ParticleSystem* lastSparkle = nullptr;  // the latest one
};

class Pool_View : public ActivityScreen, private Pool_ViewState, private Pool_ViewSprites {
public:
    // Places in design units.
    static constexpr engine::Vec2 kBallHome{738, 268};
    static constexpr engine::Vec2 kBallHitOffset{-10, 30};  // the ball's hit area sits this far from the ball
    static constexpr engine::Vec2 kTubeHome{880, 215};
    static constexpr engine::Vec2 kDrinkHome{807, 540};
    static constexpr engine::Vec2 kChairSeat{668, 533};   // the body sprite on the chair
    static constexpr engine::Vec2 kSwimStart{0, 215};     // the body sprite as a swim begins
    static constexpr engine::Vec2 kFloating{554, 187};    // the body sprite while floating
    static constexpr engine::Vec2 kParked{10000, 10000};  // a toy in use, off the screen
    // Her body sitting on the chair, as a swim ends and as she takes the drink.
    static constexpr const char* kSeated[] = {"chair-body.png"};
    static constexpr FrameStrip kSeatedStrip{kSeated, 0.1f};
    static constexpr float kDrinkAboveFinger = 60;

    // Timings in seconds.
    static constexpr float kSwimSeconds = 2.5f;
    static constexpr float kFadeOutDelay = 0.1f;
    static constexpr float kBackOnChairDelay = 0.5f;
    static constexpr float kDrinkSeconds = 2.25f;

    static constexpr int kSparkleZ = 200;
    static constexpr int kDrinkInHandZ = 10;

    enum SwimToy { kNoToy = 0, kBall = 1, kTube = 2 };

    static std::unique_ptr<engine::Scene> scene();
    bool init() override;

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // --- Idle life ----------------------------------------------------------
    void bg_anim();
    void water_ani();
    // The greeting, and the pointer bobbing beside the drink until it is taken.
    void indicationAction();
    void eye_animation_girl();
    void fun_eyeRotateStart(engine::Vec2 point);
    void fun_eyeRotateStop();
    // Breathing on the chair.
    void Character_Breathing();
    // One voice line of the set, skipped while touches are off.
    void on_chair_sound();
    void in_water_sound();

    // --- Interactions -------------------------------------------------------
    // Arrival in the water, 2.5 s after a swim began.
    void body_pos1();
    // She fades out of the water, 0.1 s after a drink tap there ...
    void fade_on_chair();
    // ... and is back on the chair with the drink in reach 0.5 s after it.
    void fade_on_chair1();
    // The drink is drunk, 2.25 s after it reached her mouth.
    void finish_drink();

    // --- What the screen shows, for tests and tools --------------------------
    const Pool_ViewState& state() const { return *this; }
    const Pool_ViewSprites& sprites() const { return *this; }
    // She is on the chair and not on her way anywhere: the drink can reach her mouth.
    bool sitsOnChair() const;
    // A drink tap in the water is taking her back to the chair.
    bool isVanishing() const;

    engine::Sprite* background() const { return backdrop_.background(); }
    // Props 1..11.
    engine::Sprite* prop(int number) const;
    SettingPanal* settingPanel() const { return panel_; }
    // Each prop's random share of its pause, drawn once at the build (0..1).
    float propRhythm(int number) const;
    float tubeRhythm() const { return tubeRhythm_; }
    // The interval of the voice set last scheduled.
    float voiceInterval() const { return voiceInterval_; }
    const CharacterRig& rig() const { return rig_; }
    engine::Vec2 lastTouchPoint() const { return lastTouch_; }

private:
    // Pool_View.cpp: the build.
    void buildScenery();
    void buildProps();
    void buildToysAndDrink();
    void buildCharacter();
    void scheduleChairVoices();
    void scheduleWaterVoices();
    float drawVoiceInterval();
    void addSparkle(engine::Vec2 position);
    void smile();

    // Pool_ViewSwim.cpp
    void nameSwimFrames();
    void tapToys(engine::Vec2 point);
    void swimTo(SwimToy toy);
    void floatWith(SwimToy toy);
    void bringBallHome();
    void bringTubeHome();
    void fadeCharacter(uint8_t opacity, float seconds, float eyeballSeconds);

    // Pool_ViewDrink.cpp
    void nameDrinkFrames();
    void tapDrink();
    void takeDrink();
    // The drink in hand and the toys back in place (the second half of taking it).
    void putDrinkInReach();
    void dragDrink(engine::Vec2 point);
    void startDrinking();
    void putDrinkBack();

    Backdrop backdrop_;
    CharacterRig rig_;
    Sparkle sparkles_;
    TouchGate touchGate_;

    engine::Sprite* props_[11] = {};
    float propRhythm_[11] = {};
    float tubeRhythm_ = 0;
    SettingPanal* panel_ = nullptr;

    // Where the eyeballs' fade is heading (they fade with the face when she
    // leaves the water), so that the glide back to rest does not leave them
    // half faded.
    uint8_t eyeballOpacity_ = 255;
    float eyeballFadeSeconds_ = 0;

    float voiceInterval_ = 0;
    engine::Vec2 lastTouch_;
};
