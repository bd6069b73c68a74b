// The drink: a tap on the table puts it in her reach (and brings her back to
// the chair first when she is in the water), dragging it to her mouth makes
// her drink it, and letting it go anywhere else puts it back on the table.

#include "Pool_View.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Random.h"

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
    body_->runAction(animate(kSeatedStrip.animation()));
    headLayer_->setVisible(true);
    putDrinkInReach();
}

void Pool_View::putDrinkInReach() {
    drinkOnTable_->setOpacity(0);
    drinkInHand_->setOpacity(255);
    reorderChild(drinkInHand_, kDrinkInHandZ);
    drinkState = DrinkState::InHand;
    // The pointer has done its job: it stays hidden from now on.
    hintPointer_->stopAllActions();
    hintPointer_->setOpacity(0);
    if (swimToy == kNoToy) {
        ball_->setOpacity(255);
        ballShadow_->setOpacity(255);
        tube_->setOpacity(255);
        ballHitArea_->setPosition(ball_->getPosition() + layout::pos(kBallHitOffset));
        tube_->setPosition(layout::pos(kTubeHome));
    }
}

void Pool_View::dragDrink(Vec2 point) {
    drinkInHand_->setPosition(point + Vec2{0, layout::dy(kDrinkAboveFinger)});
    // Her mouth is on the chair: while she swims, floats or is on her way
    // back the drink only follows the finger.
    if (!sitsOnChair()) return;
    if (drinkInHand_->boundingBox().intersectsRect(mouthArea_->boundingBox())) startDrinking();
}

// The drink stays "in hand" (DrinkState::InHand) until the finger is next lifted.
void Pool_View::startDrinking() {
    bodyLayer_->stopAllActions();
    headLayer_->stopAllActions();
    restingOverlay_->setVisible(false);
    drinkingOverlay_->setVisible(true);
    drinkingOverlay_->runAction(animate(kDrinkingStrip.animation()));
    lips_->runAction(animate(kSippingStrip.animation()));
    drinkOnTable_->setPosition(layout::pos(kDrinkHome));
    drinkInHand_->setPosition(layout::pos(kDrinkHome));
    drinkInHand_->setOpacity(0);
    touchGate_.close();
    scheduleOnce(&Pool_View::finish_drink, kDrinkSeconds);
}

void Pool_View::finish_drink() {
    audio().playEffect(kSparkleSound);
    drinkingOverlay_->runAction(animate(kRestedStrip.animation()));
    drinkingOverlay_->setVisible(false);
    restingOverlay_->setVisible(true);
    drinkOnTable_->setOpacity(255);
    touchGate_.open();
    bodyLayer_->stopAllActions();
    headLayer_->stopAllActions();
    Character_Breathing();
    addSparkle(drinkOnTable_->getPosition());
    smile();
    // A new interval for the chair lines; the water lines, if any, go on.
    unschedule(&Pool_View::on_chair_sound);
    scheduleChairVoices();
    audio().playEffect(engine::arc4random() % 2 == 1 ? kRefreshedOdd : kRefreshedEven);
}

void Pool_View::putDrinkBack() {
    drinkOnTable_->setPosition(layout::pos(kDrinkHome));
    drinkInHand_->setPosition(layout::pos(kDrinkHome));
    drinkOnTable_->setOpacity(255);
    drinkInHand_->setOpacity(0);
    drinkState = DrinkState::Finished;
}
