#pragma once
// The character's small life, written once for every screen that shows her
// (or the boy): eyeballs that follow the finger and glide back when it lifts,
// a blink on a timer, breathing of the body and head layers, a hand wave on a
// timer and, in the bath, lip expressions that smile again a while after the
// latest one.
//
// A screen builds the sprites itself (its own rows), hands them to the rig,
// configures it with its values (RigValues.h) and keeps the member functions
// its design names, each forwarding to the rig:
//
//     rig_.configure(kHomeScreenRig);
//     rig_.attachLayers(bodyLayer, headLayer);
//     rig_.attachEyes(eyeballL, eyeballR);       // rest positions read back now
//     rig_.attachEyelids(eyelids);
//     rig_.attachHand(hand);
//     rig_.breathe();
//     rig_.startWaving({this, &HomeScreen::girl_animation});
//     rig_.startBlinking({this, &HomeScreen::eye_animation_girl});
//
//     void HomeScreen::charEyeRotateStart(Vec2 p) { rig_.eyesFollow(p); }
//     void HomeScreen::charEyeRotateStop() { rig_.eyesGlideBack(); }
//     void HomeScreen::eye_animation_girl() { rig_.blink(); }
//     void HomeScreen::girl_animation() { rig_.wave(); }
//     void HomeScreen::Character_Breathing() { rig_.breathe(); }
//
// Timers are the screen's own operations on the screen's layer (see
// ScreenOperation), so the rule "at most one timer per operation" holds for
// the rig's timers and the screen's alike. Every part is optional: a
// behaviour whose sprites or values are missing does nothing.
//
// Two characters on one screen (the dance party's girl and boy) are two rigs:
// the screen's one charEyeBlink forwards to both, one of them starts the
// blink timer with it, and the touch handlers move the eyes of both.

#include <optional>

#include "FrameStrip.h"
#include "ScreenOperation.h"
#include "core/Geometry.h"
#include "nodes/Layer.h"
#include "core/Node.h"
#include "nodes/Sprite.h"

// A timer interval: `seconds`, plus arc4random() % `randomSteps` whole
// seconds when randomSteps is not 0, drawn once when the timer is started.
struct RigInterval {
    float seconds = 0;
    unsigned randomSteps = 0;

    float draw() const;
};

struct EyeValues {
    float followFactor = 0;   // fraction of the finger's distance from rest
    float returnTime = 0.2f;  // glide back to rest
};

struct BlinkValues {
    FrameStrip frames;  // on the eyelid overlay, ending on the open eyes
    RigInterval every;
};

struct WaveValues {
    FrameStrip frames;  // on the hand; the hand keeps the last frame
    RigInterval every;
};

// One breathing layer: rise and swell, then settle back to scale 1, forever.
// Offsets are positions of the layer in design units.
struct Breath {
    engine::Vec2 rise;
    float swell = 1;
    engine::Vec2 settle;
    float riseTime = 2;
    float settleTime = 3;

    constexpr float cycle() const { return riseTime + settleTime; }
};

struct LipExpression {
    const char* picture = nullptr;
    float smileAfter = 0;  // 0: stays until the next expression
};

enum class Expression { Smile, Sad, Irritated, Blissful };

struct LipValues {
    LipExpression smile;
    LipExpression sad;
    LipExpression irritated;
    LipExpression blissful;            // also closes the eyes until the next blink
    const char* closedEyes = nullptr;  // the eyelid picture of the blissful face
    float frameTime = 0.1f;            // each expression is a one-frame animation
};

// One screen's character, one row of each table; missing rows are behaviours
// the character does not have.
struct CharacterValues {
    std::optional<EyeValues> eyes = std::nullopt;
    std::optional<BlinkValues> blink = std::nullopt;
    std::optional<WaveValues> wave = std::nullopt;
    std::optional<Breath> bodyBreath = std::nullopt;
    std::optional<Breath> headBreath = std::nullopt;
    std::optional<LipValues> lips = std::nullopt;
};

class CharacterRig {
public:
    void configure(const CharacterValues& values) { values_ = values; }
    const CharacterValues& values() const { return values_; }

    // --- The sprites the screen built (any may be null) --------------------
    // Records where the eyeballs are now as their rest positions (their
    // parent's space), so call it right after placing them.
    void attachEyes(engine::Node* left, engine::Node* right);
    // The eyelids, hand and lips name the frames the values swap in, so
    // that they are ready with the screen.
    void attachEyelids(engine::Sprite* eyelids);
    void attachHand(engine::Sprite* hand);
    // The layers that breathe (body, head); either may be null.
    void attachLayers(engine::Node* bodyLayer, engine::Node* headLayer);
    // `smileBack` is the screen's own smile (charSmileAnim): the expressions
    // that smile again re-arm it, sharing its timer with the screen.
    void attachLips(engine::Sprite* lips, ScreenOperation smileBack);

    // --- Timers (the interval is drawn now) --------------------------------
    // Runs `blink` (eye_animation_girl / charEyeBlink) every blink interval.
    void startBlinking(ScreenOperation blink);
    // Runs `wave` (girl_animation) every wave interval.
    void startWaving(ScreenOperation wave);
    float blinkInterval() const { return blinkInterval_; }
    float waveInterval() const { return waveInterval_; }

    // --- Behaviours --------------------------------------------------------
    // charEyeRotateStart: each eyeball at rest + (point - rest) * factor, set
    // at once. A glide back still running wins: it sets the position again
    // every frame until it lands.
    void eyesFollow(engine::Vec2 point);
    // charEyeRotateStop: each eyeball stops its actions and moves to its
    // rest position over the return time.
    void eyesGlideBack();
    // eye_animation_girl / charEyeBlink: the blink frames once on the eyelids.
    void blink();
    // girl_animation: the wave frames once on the hand.
    void wave();
    // Character_Breathing: each breathing layer stops its actions and starts
    // its loop again from the rise, so calling it twice restarts, never stacks.
    void breathe();
    // charSmileAnim, charSadAnim, charIritateExpression, charSoulExpression.
    // An expression that smiles again cancels a pending smile and sets it
    // anew: the face smiles `smileAfter` seconds after the latest expression.
    void express(Expression expression);

    // Breathing with other values on one layer (the pool's floating breath).
    static void breathe(engine::Node* layer, const Breath& breath);

    engine::Vec2 restLeft() const { return restLeft_; }
    engine::Vec2 restRight() const { return restRight_; }

private:
    const LipExpression* expressionValues(Expression expression) const;
    void closeEyesUntilNextBlink(const LipValues& lips);

    CharacterValues values_;
    engine::Node* eyeLeft_ = nullptr;
    engine::Node* eyeRight_ = nullptr;
    engine::Vec2 restLeft_;
    engine::Vec2 restRight_;
    engine::Sprite* eyelids_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Sprite* lips_ = nullptr;
    engine::Node* bodyLayer_ = nullptr;
    engine::Node* headLayer_ = nullptr;
    ScreenOperation blinkOperation_;
    ScreenOperation smileOperation_;
    float blinkInterval_ = 0;
    float waveInterval_ = 0;
};

// An empty screen-sized layer at the origin for a character's body or head,
// anchored at its bottom centre so that breathing grows it from the bottom edge.
engine::Layer* addCharacterLayer(engine::Node* screen);
