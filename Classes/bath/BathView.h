#pragma once
// The bath: a bathroom with a tub in which the princess sits, a tap, a shower
// head on the wall, a tool panel at the left and a towel at the bottom right.
// The child opens the tap to fill the tub, decorates the water with flowers
// and coloured bubbles, washes her hair with a shampoo and her body with a
// soap, rinses her under the shower and dries her with the towel. A hint hand
// with spoken prompts shows what to do next; every finished step sparkles.
//
// One class in rooms by feature: BathView.cpp builds the scene, keeps the
// touch gate, routes the touches and gives the princess her faces;
// BathViewGuidance.cpp is the hint hand, the progress bar, the sparkle, her
// voice lines and the counting of rub strokes; BathViewWater.cpp is the tap,
// the tub water and the tub decorations; BathViewWash.cpp the shampoo and the
// soap; BathViewShower.cpp the shower and the towel.

#include <cstdint>
#include <memory>

#include "ActivityKit.h"
#include "CharacterRig.h"
#include "ScreenFrame.h"
#include "nodes/ParticleSystem.h"
#include "nodes/ProgressBar.h"
#include "nodes/Sprite.h"

class SettingPanal;

// The bath's state codes by name; the stored values are the ones the design gives.
struct HintStep {  // which hint the hand shows next
    enum : int32_t { Tap = 1, RubHair = 2, Shower = 3, Towel = 4, RubBody = 6 };
};
struct HintLevel {  // the last guided hint given
    enum : int32_t { None = 0, RubHair = 1, Shower = 2, Towel = 3 };
};
struct HairState {
    enum : int32_t { Clean = 0, ShampooPoured = 1, Lathered = 2, Rinsing = 3 };
};
struct BodyState {
    enum : int32_t { Clean = 0, Soaped = 1, Rinsing = 2 };
};
struct SoapHintState {  // the rub-the-body hint
    enum : int32_t { NotShown = 0, Showing = 1, Dismissed = 5 };
};
struct ShowerState {
    enum : int32_t { Off = 0, AutoRinse = 1, SwitchedOn = 2 };  // SwitchedOn: by the child
};

// What the bath keeps of the visit: 32-bit integers, flags used as booleans.
// Tests read it through BathView::state().
struct BathViewState {
    enum TouchState { kTouchesIgnored = 0, kTouchReady = 1, kToolPicked = 2 };
    static_assert(kTouchesIgnored == TouchGate::kClosed && kTouchReady == TouchGate::kOpen);

    engine::Vec2 touchPoint;
    engine::Vec2 lastStrokePoint;
    int32_t touchState = kTouchReady;
    int32_t voiceReady = 1;
    int32_t effectReady = 1;
    int32_t hintStep = HintStep::Tap;
    int32_t hintLevel = HintLevel::None;
    int32_t tubHintDone = 0;
    int32_t waterRunning = 0;  // the tap is open and the tub is full
    int32_t hairState = HairState::Clean;
    int32_t shampooInHand = 0;
    int32_t shampooChoice = 0;
    int32_t bodyState = BodyState::Clean;
    int32_t soapInHand = 0;
    int32_t soapChoice = 0;
    int32_t bodyBubbleIndex = 1;
    int32_t soapHintState = SoapHintState::NotShown;
    int32_t showerState = ShowerState::Off;
    int32_t towelReady = 0;
    int32_t towelInHand = 0;
    unsigned fillSoundId = 0;
    unsigned shampooSoundId = 0;
    unsigned showerSoundId = 0;
    unsigned soapSoundId = 0;
    unsigned towelSoundId = 0;
    unsigned soapVoiceId = 0;
    float eyeFollowFactor = 0.002f;
};

// The sprites the BathView builds; tests and tools reach them through sprites().
struct BathViewSprites {
    engine::Sprite* background = nullptr;
    engine::Sprite* showerHead = nullptr;
    engine::Sprite* tub = nullptr;
    engine::Sprite* tubFront = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* eyeWhites = nullptr;
    engine::Sprite* eyeballLeft = nullptr;
    engine::Sprite* eyeballRight = nullptr;
    engine::Sprite* eyelids = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* toolPanel = nullptr;
    engine::Sprite* panelTowel = nullptr;
    engine::Sprite* tap = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* waterBack = nullptr;
    engine::Sprite* waterFront = nullptr;
    engine::Sprite* overflowBack = nullptr;
    engine::Sprite* overflowSide = nullptr;
    engine::Sprite* tapStream = nullptr;
    engine::Sprite* splash = nullptr;
    engine::Sprite* tubFlower = nullptr;
    engine::Sprite* tubBubblesA = nullptr;
    engine::Sprite* tubBubblesB = nullptr;
    engine::Sprite* heldSoap = nullptr;
    engine::Sprite* heldShampoo = nullptr;
    engine::Sprite* shampooCap = nullptr;
    engine::Sprite* shampooStream = nullptr;
    engine::ParticleSystem* showerSpray = nullptr;
    engine::Sprite* bodyWater = nullptr;
    engine::Sprite* progressBack = nullptr;
    engine::ProgressBar* progressBar = nullptr;
    engine::Sprite* heldTowel = nullptr;
    engine::ParticleSystem* waterDrops = nullptr;
};

class BathView : public ActivityScreen, private BathViewState, private BathViewSprites {
public:
    // Where the hint hand and the tools wait unseen, in design units.
    static constexpr engine::Vec2 kParked{10000, 10000};
    static constexpr engine::Vec2 kParkedFar{100000, 100000};
    // The water bodies of a full tub sit here.
    static constexpr engine::Vec2 kWaterPlace{365, 200};

    // Timings in seconds.
    static constexpr float kGateAfterTouch = 0.25f;   // a touch ended
    static constexpr float kGateAfterPick = 0.55f;    // a touch that picked a tool ended; the tap closed
    static constexpr float kFirstFillSeconds = 3.0f;  // the water rises
    static constexpr float kTubFullAfter = 3.55f;     // waterTubFull after the first opening
    static constexpr float kGateAfterFirstOpen = 3.75f;
    static constexpr float kGateAfterReopen = 1.0f;
    static constexpr float kOverflowAfterReopen = 0.5f;
    static constexpr float kDropsAfterOpen = 0.6f;
    static constexpr float kFirstHintDelay = 1.0f;

    static constexpr int kHintHandZ = 10000;
    static constexpr int kSparkleZ = 10000;
    static constexpr int kWaterDropsZ = 10;

    // touchState
    using BathViewState::TouchState;
    using BathViewState::kTouchesIgnored;
    using BathViewState::kTouchReady;
    using BathViewState::kToolPicked;

    // The thresholds of one kind of rub stroke: the finger must have moved at
    // least minDx or minDy design units since the last counted stroke, and
    // every `strokesPerStep` counted strokes the feature takes a step.
    struct StrokeRule {
        float minDx;
        float minDy;
        int strokesPerStep;
    };
    static constexpr StrokeRule kHairStroke{15, 15, 2};
    static constexpr StrokeRule kSoapStroke{50, 50, 3};
    static constexpr StrokeRule kTowelStroke{50, 150, 5};

    static std::unique_ptr<engine::Scene> scene();
    bool init() override;

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // A cancelled touch ends like a lifted one: a held tool goes back.
    void touchesCancelled(const engine::TouchSet& touches) override;

    // --- Gates (mostly run by one-shot timers) ------------------------------
    void SetTouchON();
    void soundON();
    void soundSFX_ON();

    // --- The princess ---------------------------------------------------------
    void charEyeBlink();
    void charSmileAnim();
    void charSadAnim();
    void charIritateExpression();
    // Blissful: also closes her eyes until the blink after next.
    void charSoulExpression();
    // `point` in the face's own coordinates.
    void charEyeRotateStart(engine::Vec2 point);
    void charEyeRotateStop();

    // --- Guidance and feedback (BathViewGuidance.cpp) ------------------------
    // Points the hint hand at what `hintStep` names, with its prompt.
    void showIndicator();
    // What the next showIndicator shows (1 tap, 2 hair, 3 shower, 4 towel, 6 body).
    void setHintStep(int32_t step) { hintStep = step; }
    // One step of the progress bar: 20 % more, or hidden and emptied once full.
    void showProgress();
    // Shows the sparkle prepared last.
    void ToolParticle();
    void soundBubbles();
    void soundFlower();
    void soundSoap();
    void soundShampoo();
    void soundShampooStream();

    // Shared steps of the features.
    void hideHintHand();
    void dismissHint();
    void showProgressBar();
    void resetProgressBar();
    // A sparkle at `design` that ToolParticle shows `delay` seconds from now;
    // one prepared earlier and not shown yet is dropped.
    void prepareSparkle(engine::Vec2 design, float delay);
    // Counts a stroke from lastStrokePoint to touchPoint; true when the
    // feature's step is due (the feature then sets `temp` back to 0).
    bool countStroke(const StrokeRule& rule);
    // A rub sound, at most one per break: plays `file` into `id` unless the
    // last one is still within its break.
    void playRubSound(const char* file, float breakSeconds, unsigned& id);

    // --- Tap, tub water and decorations (BathViewWater.cpp) -------------------
    void waterTubFull();
    void waterOverFlow();
    void waterFallParticle();

    // --- Shampoo and soap (BathViewWash.cpp) ---------------------------------
    // Where the tools rest and where they are held, in design units.
    static constexpr engine::Rect kPourZone{395, 631, 140, 70};
    static constexpr float kBottleAboveFinger = 100;
    static constexpr float kSoapAboveFinger = 70;
    static constexpr engine::Vec2 kPouringPlace{326, 715};
    static constexpr float kPouringRotation = 100;
    // The foam zone (1..5) that shows the poured shampoo.
    static constexpr int kFoamBlob = 2;
    // (60 x choice + 785, 580) for the cap, (60 x choice + 790, 620) for a bottle
    // put back, (75 x choice + 755, 335) for a soap put back.
    static engine::Vec2 capPlace(int choice) { return {60.0f * float(choice) + 785, 580}; }
    static engine::Vec2 bottleGlidePlace(int choice) { return {60.0f * float(choice) + 790, 620}; }
    static engine::Vec2 soapGlidePlace(int choice) { return {75.0f * float(choice) + 755, 335}; }

    // --- Shower and towel (BathViewShower.cpp) -------------------------------
    static constexpr float kRinseSeconds = 3.5f;
    static constexpr float kTowelAboveFinger = 60;
    // The panel towel while the towel cannot be used.
    static constexpr uint8_t kPanelTowelDimmed = 155;
    static constexpr engine::Vec2 kTowelRest{210, 220};
    // Ends an automatic rinse, 3.5 s after it began.
    void showerDone();

    // --- What the screen shows, for tests and tools ----------------------------
    const BathViewState& state() const { return *this; }
    const BathViewSprites& sprites() const { return *this; }
    const CharacterRig& rig() const { return rig_; }

    SettingPanal* settingPanel() const { return panel_; }
    // 1..3 each; null outside.
    engine::Sprite* panelShampoo(int n) const { return pick(panelShampoos_, n); }
    engine::Sprite* panelFlower(int n) const { return pick(panelFlowers_, n); }
    engine::Sprite* panelSoap(int n) const { return pick(panelSoaps_, n); }
    // 1 pink, 2 yellow, 3 blue.
    engine::Sprite* panelBubbles(int n) const { return pick(panelBubbles_, n); }
    // 1 blue, 2 pink, 3 yellow, as they are built.
    engine::ParticleSystem* bubbleParticles(int n) const { return pick(bubbleParticles_, n); }
    engine::Sprite* bodyBubble(int n) const { return pick(bodyBubbles_, n); }
    engine::Sprite* foamZone(int n) const { return pick(foamZones_, n); }
    engine::Sprite* bubblePart(int n) const { return pick(bubbleParts_, n); }
    // The sparkle prepared last (shown or still waiting for ToolParticle).
    engine::ParticleSystem* sparkle() const { return sparkleEffect; }
    bool isSparkleWaiting() const { return pendingSparkle_ != nullptr; }

private:
    template <class T, size_t N>
    static T* pick(T* const (&items)[N], int n) {
        return n >= 1 && n <= int(N) ? items[n - 1] : nullptr;
    }
    // Cancels a pending one-shot of `fn`, then sets it again `seconds` from now.
    template <class T>
    void rearm(void (T::*fn)(), float seconds) {
        unschedule(fn);
        scheduleOnce(fn, seconds);
    }

    // BathView.cpp: the build.
    void buildRoom();
    void buildCharacter();
    void buildTools();
    void buildWater();
    void buildWashing();
    void buildProgress();
    // BathViewGuidance.cpp: the touch gate, the voice gate and the sparkle.
    void configureGuidance();

    // BathViewWater.cpp
    void nameWaterPictures();
    // A touch that begins on the tap opens or closes it.
    void touchTap();
    // A touch that begins on a panel flower, else on a panel bubble colour, puts it in the tub.
    void touchDecorations();
    void openTap();
    void closeTap();
    void slideToolPanelIn();

    // BathViewWash.cpp (shampoo and soap)
    void nameWashPictures();
    // A touch that begins on a tool picks it: shampoo 1, soap 1, shampoo 2, ... up to the first pick.
    void pickShampooOrSoap();
    // The finger carries the held shampoo or soap.
    void moveShampoo();
    void moveSoap();
    // The finger lifts: a held shampoo or soap goes back to the panel.
    void putBackShampooAndSoap();
    bool pickShampoo(int i);
    bool pickSoap(int i);
    void pourShampoo();
    void rubHair();
    void latherStep();
    void soapStep();
    // The held soap glides back to its place on the panel.
    void glideSoapBack();

    // BathViewShower.cpp (shower and towel)
    // A touch that begins on the shower head rinses or switches it; one on the towel picks it.
    void touchShowerHead();
    void pickTowel();
    // The finger carries the held towel.
    void moveTowel();
    // The finger lifts: a held towel goes back.
    void putBackTowel();
    // The rinse of the hair or the body; the shower as the child's switch.
    void startRinse(bool rinsesHair);
    void switchShowerOn();
    void switchShowerOff();
    void dryStep();
    // The held towel goes back to its place; the panel towel fades to `panelOpacity`.
    void returnTowel(uint8_t panelOpacity);

    CharacterRig rig_;
    VoiceGate voiceGate_;
    TouchGate touchGate_;
    HintHand hint_;
    Sparkle sparkles_;

    SettingPanal* panel_ = nullptr;
    engine::Sprite* panelShampoos_[3] = {};
    engine::Sprite* panelFlowers_[3] = {};
    engine::Sprite* panelSoaps_[3] = {};
    engine::Sprite* panelBubbles_[3] = {};             // pink, yellow, blue
    engine::ParticleSystem* bubbleParticles_[3] = {};  // blue, pink, yellow
    engine::Sprite* bodyBubbles_[4] = {};
    engine::Sprite* foamZones_[5] = {};
    engine::Sprite* bubbleParts_[50] = {};

    // The sparkle prepared last: owned here until ToolParticle adds it.
    engine::ParticleSystem* sparkleEffect = nullptr;
    std::unique_ptr<engine::ParticleSystem> pendingSparkle_;
    // Under the tap while the water runs; null while the tap is closed.
};
