// Feeding the princess at the tea party (step 5): the child takes a piece of
// the chosen food from the plate and carries it to her mouth; she chews with
// a sound while the screen waits, the piece shrinks into her mouth and she
// praises the food. Pieces can be taken again and again.

#include <cstdio>
#include <iterator>
#include <string>

#include "FrameStrip.h"
#include "Princess_Phase3.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "core/Random.h"

using namespace engine;

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kPieceFormat = "phase3_foodNw_M-side_0%d_0%d.png";

// What each food (1 to 3) looks like in the hand and how she answers it.
struct Food {
    unsigned variants;
    const char* chewing;
    const char* praise[2];  // by r mod 2
};
constexpr Food kFoods[] = {
    {2, "eating.mp3", {"wow the cake is yummy.mp3", "wow it was tasty and yummy.mp3"}},
    {3, "eating.mp3", {"the food is delicious.mp3", "i just love the fresh fruits.mp3"}},
    {2, "juice sip.mp3", {"wow it's so natural.mp3", "the juice is so cool.mp3"}},
};
constexpr int kDrink = 3;  // the food whose variant is remembered

const Food* foodFor(int choice) {
    return choice >= 1 && choice <= int(std::size(kFoods)) ? &kFoods[choice - 1] : nullptr;
}

constexpr float kPlatePressed = 1.01f, kPlatePressSeconds = 0.2f;
constexpr float kPieceInHand = 0.6f;
constexpr Vec2 kPieceAtPick{0, 30};
constexpr Vec2 kPieceCarried{0, 44};
// A small square just above the finger stands for the piece's bite.
constexpr Vec2 kBiteCorner{0, 22};
constexpr Size kBiteSize{10, 10};
constexpr float kStillHeldScale = 0.5f;

constexpr float kChewAfter = 0.1f;
constexpr float kPraiseAfter = 1;
constexpr float kSwallowAfter = 1.3f, kSwallowSeconds = 0.3f;

constexpr const char* kLipsAtRest = "girl_lips_3_01.png";
constexpr const char* kChewingFrames[] = {
    "girl_lips_3_01.png", "girl_lips_3_02.png", "girl_lips_3_03.png", "girl_lips_3_04.png", "girl_lips_3_05.png",
    "girl_lips_3_04.png", "girl_lips_3_03.png", "girl_lips_3_02.png", "girl_lips_3_01.png",
};
constexpr FrameStrip kChewing{kChewingFrames, 0.1f};

// A piece let go away from her mouth slides under the plate as it vanishes.
constexpr Vec2 kUnderPlate{0, -40};
constexpr float kPutBackMoveSeconds = 0.2f, kPutBackShrinkSeconds = 0.4f;

}  // namespace

void Princess_Phase3::nameFoodPictures() {
    for (int choice = 1; choice <= int(std::size(kFoods)); ++choice)
        for (unsigned variant = 1; variant <= kFoods[choice - 1].variants; ++variant) {
            char picture[48];
            std::snprintf(picture, sizeof picture, kPieceFormat, choice, int(variant));
            foodPiece->mayShow({std::string(picture)});
        }
    lips->mayShow(kChewingFrames);
}

void Princess_Phase3::pickFoodPiece() {
    const Food* food = foodFor(foodChoice);
    if (!food) return;  // the plate shows only once a food is chosen

    foodInHand = true;
    hideHintHand();
    audio().playEffect(kTapSound);
    unschedule(&Princess_Phase3::handIndicationView);

    const float sx = layout::stretchedX(), sy = layout::stretchedY();
    foodPlate->runAction(scaleTo(kPlatePressSeconds, kPlatePressed * sx, kPlatePressed * sy));

    foodPiece->stopAllActions();
    const int variant = int(engine::arc4random() % food->variants) + 1;
    if (foodChoice == kDrink) foodVariant = variant;
    char picture[48];
    std::snprintf(picture, sizeof picture, kPieceFormat, foodChoice, variant);
    foodPiece->setPicture(picture);
    foodPiece->setPosition(touchPoint + kPieceAtPick);
    foodPiece->setScale(kPieceInHand * sx, kPieceInHand * sy);
}

void Princess_Phase3::carryFoodPiece() {
    foodPiece->setPosition(touchPoint + kPieceCarried);
    const Rect bite{touchPoint + kBiteCorner, kBiteSize};
    if (bite.intersectsRect(lips->boundingBox())) {
        // The screen waits for the chewing; this touch is not heard again.
        touchGate_.close();
        // The piece has left the hand for her mouth: a finger still down
        // when the screen listens again, or the next touch, carries nothing,
        // and cannot feed her a second time from the same piece.
        foodInHand = false;
        unschedule(&Princess_Phase3::eatingExpression);
        scheduleOnce(&Princess_Phase3::eatingExpression, kChewAfter);
        foodPiece->runAction(sequence(delayTime(kSwallowAfter),
                                      spawn(scaleTo(kSwallowSeconds, 0), moveTo(kSwallowSeconds, lips->position()))));
        unschedule(&Princess_Phase3::soundFood);
        scheduleOnce(&Princess_Phase3::soundFood, kPraiseAfter);
        return;
    }
    if (foodPiece->scaleY() > kStillHeldScale * layout::stretchedY()) foodPiece->stopAllActions();
    unschedule(&Princess_Phase3::eatingExpression);
}

void Princess_Phase3::putBackFoodPiece() {
    foodInHand = false;
    foodPiece->stopAllActions();
    foodPiece->runAction(moveTo(kPutBackMoveSeconds, foodPlate->position() + kUnderPlate));
    foodPiece->runAction(scaleTo(kPutBackShrinkSeconds, 0));
    lips->stopAllActions();
    lips->setPicture(kLipsAtRest);
}

void Princess_Phase3::eatingExpression() {
    audio().stopAllEffects();
    if (const Food* food = foodFor(foodChoice)) audio().playEffect(food->chewing);
    lips->runAction(sequence(animate(kChewing.animation()), call(this, &Princess_Phase3::Touch_Enable)));
}

void Princess_Phase3::soundFood() {
    const unsigned r = engine::arc4random();
    const Food* food = foodFor(foodChoice);
    if (!food) return;
    audio().stopAllEffects();
    audio().playEffect(food->praise[r % 2]);
}

void Princess_Phase3::Touch_Enable() { touchGate_.open(); }
