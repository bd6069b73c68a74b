// The drink: a tap on the table puts it in her reach (and brings her back to
// the chair first when she is in the water), dragging it to her mouth makes
// her drink it, and letting it go anywhere else puts it back on the table.

#include "Pool_View.h"

#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Random.h"

using namespace engine;

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kSparkleSound = "GLARES.mp3";
constexpr const char* kRefreshedOdd = "wow it's cool and refreshing.mp3";
constexpr const char* kRefreshedEven = "it's so refreshing.mp3";

constexpr const char* kDrinking[] = {"chair-body02.png", "chair-body03.png"};
constexpr FrameStrip kDrinkingStrip{kDrinking, 1.2f};
constexpr const char* kRested[] = {"chair-body01.png"};
constexpr FrameStrip kRestedStrip{kRested, 0.1f};
constexpr const char* kSipping[] = {"lips_drink.png", "lips_drink.png"};
constexpr FrameStrip kSippingStrip{kSipping, 0.5f};

}  // namespace

// Named while the screen is built, so the drinking frames are ready with it.
void Pool_View::nameDrinkFrames() {
    drinkingOverlay->mayShow(kDrinking);
    drinkingOverlay->mayShow(kRested);
    lips->mayShow(kSipping);
}

void Pool_View::tapDrink() {
    audio().playEffect(kTapSound);
    if (drinkStep == DrinkStep::InWater) {
        // In the water: she vanishes and is back on the chair with the drink.
        scheduleOnce(&Pool_View::fade_on_chair, kFadeOutDelay);
        scheduleOnce(&Pool_View::fade_on_chair1, kBackOnChairDelay);
        drinkStep = DrinkStep::FetchedBack;
        return;
    }
    takeDrink();
}

void Pool_View::takeDrink() {
    bodySprite->runAction(animate(kSeatedStrip.animation()));
    headLayer->setVisible(true);
    putDrinkInReach();
}

void Pool_View::putDrinkInReach() {
    drinkOnTable->setOpacity(0);
    drinkInHand->setOpacity(255);
    reorderChild(drinkInHand, kDrinkInHandZ);
    drinkState = DrinkState::InHand;
    // The pointer has done its job: it stays hidden from now on.
    hintPointer->stopAllActions();
    hintPointer->setOpacity(0);
    if (swimToy == kNoToy) {
        ball->setOpacity(255);
        ballShadow->setOpacity(255);
        tube->setOpacity(255);
        ballHitArea->setPosition(ball->position() + layout::pos(kBallHitOffset));
        tube->setPosition(layout::pos(kTubeHome));
    }
}

void Pool_View::dragDrink(Vec2 point) {
    drinkInHand->setPosition(point + Vec2{0, layout::dy(kDrinkAboveFinger)});
    // Her mouth is on the chair: while she swims, floats or is on her way
    // back the drink only follows the finger.
    if (!sitsOnChair()) return;
    if (drinkInHand->boundingBox().intersectsRect(mouthArea->boundingBox())) startDrinking();
}

// The drink stays "in hand" (DrinkState::InHand) until the finger is next lifted.
void Pool_View::startDrinking() {
    bodyLayer->stopAllActions();
    headLayer->stopAllActions();
    restingOverlay->setVisible(false);
    drinkingOverlay->setVisible(true);
    drinkingOverlay->runAction(animate(kDrinkingStrip.animation()));
    lips->runAction(animate(kSippingStrip.animation()));
    drinkOnTable->setPosition(layout::pos(kDrinkHome));
    drinkInHand->setPosition(layout::pos(kDrinkHome));
    drinkInHand->setOpacity(0);
    touchGate_.close();
    scheduleOnce(&Pool_View::finish_drink, kDrinkSeconds);
}

void Pool_View::finish_drink() {
    audio().playEffect(kSparkleSound);
    drinkingOverlay->runAction(animate(kRestedStrip.animation()));
    drinkingOverlay->setVisible(false);
    restingOverlay->setVisible(true);
    drinkOnTable->setOpacity(255);
    touchGate_.open();
    bodyLayer->stopAllActions();
    headLayer->stopAllActions();
    Character_Breathing();
    addSparkle(drinkOnTable->position());
    smile();
    // A new interval for the chair lines; the water lines, if any, go on.
    unschedule(&Pool_View::on_chair_sound);
    scheduleChairVoices();
    audio().playEffect(engine::arc4random() % 2 == 1 ? kRefreshedOdd : kRefreshedEven);
}

void Pool_View::putDrinkBack() {
    drinkOnTable->setPosition(layout::pos(kDrinkHome));
    drinkInHand->setPosition(layout::pos(kDrinkHome));
    drinkOnTable->setOpacity(255);
    drinkInHand->setOpacity(0);
    drinkState = DrinkState::Finished;
}
