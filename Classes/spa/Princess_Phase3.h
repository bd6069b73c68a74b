#pragma once
// The spa and tea party: an outdoor setting with sun, clouds and plants, two
// chairs, a tub in which the princess sits, a tap at the right of the tub and
// a shower and a towel at the left. Five steps in a fixed order: fill the tub,
// a hair mask, a face mask, decorating the scene for the tea party, feeding
// her. A hint hand, spoken prompts and idle voice lines guide the child.
//
// One class in rooms by feature: Princess_Phase3.cpp builds the scene, gives
// the princess her life and the back key; Princess_Phase3Flow.cpp routes the
// touches, moves the hint hand and speaks the idle lines;
// Princess_Phase3Tub.cpp is the tap, the tub water and the breathing trigger;
// Princess_Phase3Masks.cpp the hair and face masks and the clock;
// Princess_Phase3Wash.cpp the lather, the shower and the towel;
// Princess_Phase3Decoration.cpp the decoration panel;
// Princess_Phase3Food.cpp the feeding.
//
// Tests and tools read the state through state() and the objects through
// sprites(); only the screen writes them.

#include <array>
#include <memory>
#include <vector>

#include "ActivityKit.h"
#include "Backdrop.h"
#include "CharacterRig.h"
#include "ScreenFrame.h"
#include "nodes/ParticleSystem.h"
#include "nodes/ProgressBar.h"
#include "nodes/Sprite.h"

class SettingPanal;

// The spa's steps by name (stepNo); the stored values are the ones the design gives.
struct SpaStep {
    enum : int { Tub = 1, HairMask = 2, FaceMask = 3, Decoration = 4, Food = 5 };
};

// What the spa keeps of the visit. Tests read it through Princess_Phase3::state().
struct Princess_Phase3State {
    engine::Vec2 touchPoint;
    int stepNo = SpaStep::Tub;
    bool tapOpen = false;
    bool tapDone = false;
    bool breathingStarted = false;
    int toolZOrder = 10;
    bool towelSoundReady = true;
    unsigned fillVoiceId = 0;
    int hairMaskChoice = 0;
    int faceMaskChoice = 0;
    bool hairMaskOn = false;
    bool faceMaskOn = false;
    bool brushInHand = false;
    bool showerInHand = false;
    bool towelInHand = false;
    bool foodInHand = false;
    int foodChoice = 0;
    int foodVariant = 0;
    float eyeFollowFactor = 0.002f;
    engine::Vec2 eyeRestLeft;
    engine::Vec2 eyeRestRight;
    std::array<engine::Vec2, 20> faceBubblePoints{};
    std::array<engine::Vec2, 20> hairBubblePoints{};
    engine::Vec2 hairShelfHome;
    std::array<engine::Vec2, 3> hairButtonHomes{};
    engine::Vec2 decorationShelfHome;
    std::array<engine::Vec2, 9> decorationButtonHomes{};
    engine::ProgressBar* hairMaskBar = nullptr;
    engine::ProgressBar* faceMaskBar = nullptr;
    // Every wipe of each mask, oldest first: a mask applied again before it has
    // set lays a new wipe over the earlier one, and washing fades them all.
    // `hairMaskBar` and `faceMaskBar` are the newest.
    std::vector<engine::ProgressBar*> hairMaskWipes;
    std::vector<engine::ProgressBar*> faceMaskWipes;
    // Id of the clock's ticking loop while it shows.
    unsigned clockSoundId = 0;
    // The step (2 or 3) whose drying has finished; 0 before the first.
    int dryStepDone = 0;
};

// The objects the spa builds, in the order it builds them; tests and tools
// reach them through Princess_Phase3::sprites().
struct Princess_Phase3Sprites {
    engine::Sprite* background = nullptr;
    engine::Sprite* sun = nullptr;
    std::array<engine::Sprite*, 3> clouds{};
    SettingPanal* settingsPanel = nullptr;
    engine::Sprite* leftChair = nullptr;
    engine::Sprite* rightChair = nullptr;
    engine::Sprite* tub = nullptr;
    engine::Node* bodyLayer = nullptr;
    engine::Node* headLayer = nullptr;
    engine::Sprite* leftHand = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* leftEyeWhite = nullptr;
    engine::Sprite* rightEyeWhite = nullptr;
    engine::Sprite* leftEyeball = nullptr;
    engine::Sprite* rightEyeball = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* eyelids = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* rightHand = nullptr;
    engine::Sprite* tubFill = nullptr;
    engine::Sprite* tubWater = nullptr;
    engine::Sprite* tapStream = nullptr;
    engine::Sprite* tapButton = nullptr;
    engine::Sprite* tableDecoration = nullptr;
    // The garden's plants and objects, each with its idle motion.
    std::array<engine::Sprite*, 12> gardenProps{};
    engine::Sprite* hairShelf = nullptr;
    std::array<engine::Sprite*, 3> hairButtons{};
    engine::Sprite* hairBrush = nullptr;
    engine::Sprite* headTarget = nullptr;
    engine::Sprite* clockFace = nullptr;
    engine::Sprite* hourHand = nullptr;
    engine::Sprite* minuteHand = nullptr;
    std::array<engine::Sprite*, 3> faceButtons{};
    engine::Sprite* faceBrush = nullptr;
    engine::Sprite* faceTarget = nullptr;
    engine::Sprite* decorationShelf = nullptr;
    std::array<engine::Sprite*, 9> decorationButtons{};
    engine::Sprite* topLight = nullptr;
    engine::Sprite* foodPlate = nullptr;
    engine::Sprite* foodPiece = nullptr;
    engine::Sprite* shower = nullptr;
    engine::Sprite* towel = nullptr;
    engine::ParticleSystem* sparkleEffect = nullptr;
    engine::ParticleSystem* decorationEffect = nullptr;
    engine::ParticleSystem* showerEffect = nullptr;
    engine::Sprite* toolProbe = nullptr;
    std::array<engine::Sprite*, 20> bubbleSprites{};
    engine::Sprite* hintHand = nullptr;
};

class Princess_Phase3 : public ActivityScreen, private Princess_Phase3State, private Princess_Phase3Sprites {
public:
    // Timings in seconds.
    static constexpr float kFirstHintDelay = 2.5f;  // building → handIndicationView
    static constexpr float kHintAfterTapOpen = 2.3f;
    static constexpr float kHairViewAfterClose = 1.0f;
    static constexpr float kTubFillSeconds = 2.0f;
    // Fractions of the full water height (y scale over H/768).
    static constexpr float kBreathingLevel = 0.8f;
    static constexpr float kCloseLevel = 0.9f;
    // Design units to the right of their homes, off the right edge.
    static constexpr float kOffScreen = 300;

    static constexpr int kHintHandZ = 1000;
    static constexpr int kEffectZ = 1001;

    static std::unique_ptr<engine::Scene> scene();
    bool init() override;

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // A cancelled touch ends like a lifted one: what the finger held goes back.
    void touchesCancelled(const engine::TouchSet& touches) override;
    // Each frame: the breathing trigger.
    void update(float dt) override;

    // --- The princess and the backdrop (Princess_Phase3.cpp) -----------------
    void bg_anim();
    void eye_animation_girl();
    // `point` in layer coordinates.
    void charEyeRotateStart(engine::Vec2 point);
    void charEyeRotateStop();
    void Character_Breathing();
    // A touch that began on the sun.
    void pulseSun();

    // --- Step flow, hint hand and idle voice (Princess_Phase3Flow.cpp) -------
    void handIndicationView();
    void towelHandIndi();
    void idleSound();
    // Starts (or retimes) the idle lines every (r mod 3 + base) s, r drawn now.
    void startIdleSound(int base);
    void startIdleSoundEvery(float seconds);
    void stopIdleSound();

    // --- Tap and tub water (Princess_Phase3Tub.cpp) ---------------------------
    void nameTubPictures();
    // A touch began on the tap.
    void touchTap();
    void openTap();
    void closeTap();

    // --- Hair and face masks and the clock (Princess_Phase3Masks.cpp) ---------
    void nameMaskPictures();
    void hairView();
    void faceView();
    void hairOnMaskRun();
    void faceOnMaskRun();
    void clockRun();
    void clockStop();
    // Touch routing: k is 1..3.
    void pickHairButton(int k);
    void pickFaceButton(int k);
    void dragHairBrush();
    void dragFaceBrush();
    void putBackHairBrush();
    void putBackFaceBrush();

    // --- Lather, shower and towel (Princess_Phase3Wash.cpp) -------------------
    void setSoundON();
    void pickTowel();
    // True when the shower was picked.
    bool pickShower();
    void carryTowel();
    void carryShower();
    void putBackShower();
    void putBackTowel();

    // --- The masks and the washing (Princess_Phase3Masks.cpp, Wash.cpp) --------
    // Bubble i's y scale over H/768: 0 hidden, 0.4 fully lathered.
    float bubbleSize(size_t i) const;
    // The shower's first contact with the head: lather grows, the mask fades.
    void startWashing();
    // Hides a clock that is showing and calls off one that is still to come.
    void calloffClock();
    // After each wiped bubble has shrunk: the drying may have finished.
    void checkDried();
    void finishDrying();
    void sendShowerHome();
    void sendTowelHome();

    // --- Decoration panel (Princess_Phase3Decoration.cpp) --------------------
    void nameDecorationPictures();
    void decorationView();
    // i is 0..8.
    void chooseDecoration(int i);

    // --- Feeding (Princess_Phase3Food.cpp) -----------------------------------
    void nameFoodPictures();
    void eatingExpression();
    void soundFood();
    void Touch_Enable();
    void pickFoodPiece();
    void carryFoodPiece();
    void putBackFoodPiece();

    const CharacterRig& rig() const { return rig_; }
    const Backdrop& backdrop() const { return backdrop_; }
    const Princess_Phase3State& state() const { return *this; }
    const Princess_Phase3Sprites& sprites() const { return *this; }
    // For tests and tools that start the spa part-way through its steps.
    Princess_Phase3State& stateForSetUp() { return *this; }
    // The r drawn by the latest start of the idle lines' timer, and its interval.
    float idleInterval() const { return idleInterval_; }

private:
    void buildBackdrop();
    void buildCharacter();
    void buildTubAndGarden();
    void buildMaskAndDecorationTools();
    void buildWashTools();
    void buildBubbles();

    // The hint hand made invisible; its actions keep running.
    void hideHintHand();

    CharacterRig rig_;
    Backdrop backdrop_;
    HintHand hint_;
    TouchGate touchGate_;
    float idleInterval_ = 0;
};
