// The decoration panel of the tea party (step 4): a shelf of nine buttons
// slides in at the right. Line 1 hangs one of three lights over the garden,
// line 2 puts one of three decorations on the table, line 3 sets one of three
// foods on the plate. The light and the table decoration are remembered in
// `topLightNo` and `tableLightNo` for the dance party; the first food brings
// in the feeding (step 5).

#include <cstdio>
#include <string>

#include "Princess_Phase3.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

// Runs the choosing of decorations, from the shelf's entry to the result on screen. decorationView
// brings in the buttons, sets stepNo and schedules the hint, while touchesBegan passes the index
// of a touched button to chooseDecoration. That index alone decides the line and the picture, and
// the pictures come from the same name formats that nameDecorationPictures announces to the
// sprites beforehand. A food choice also moves stepNo on to Food and sets foodChoice, which
// pickFoodPiece needs before it hands out a piece.
constexpr const char* kPanelChime = "2.sparcle for dangling light.mp3";
constexpr float kSlideSeconds = 2;
constexpr float kButtonPulse = 0.95f, kButtonPulseSeconds = 0.5f;
constexpr float kHintAfterPanel = 2;

constexpr float kChosenButtonScale = 1.1f, kChosenButtonSeconds = 0.2f;

// Line 1: the hanging lights.
constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kLightSparkleFormat = "%d.sparcle for dangling light.mp3";
constexpr const char* kLightPraise = "this decoration is beautiful.mp3";
constexpr const char* kLightPictureFormat = "usedTopDecoLight%d.png";
// Added to the light's position as it is, whereas kPlateHome goes through layout::pos first.
constexpr Vec2 kSparkleAboveLight{0, 50};

// Line 2: the table decorations.
constexpr const char* kTableSparkleFormat = "4.sparcle for tub design %d.mp3";
constexpr const char* kTablePraise = "what a fantastic decoration.mp3";
constexpr const char* kTablePictureFormat = "usedBottomDeco%d.png";

// Line 3: the foods. The plate hops onto the table as it grows.
constexpr const char* kFoodSparkle = "4.sparcle for tub design 1.mp3";
constexpr const char* kPlatePictureFormat = "phase3_foodNw_M-side_0%d.png";
constexpr Vec2 kPlateHome{348, 170};
// One duration serves both the hop and the growth, so the plate lands just as it reaches full
// size.
constexpr float kPlateHopHeight = 20, kPlateHopSeconds = 0.6f;
constexpr float kHintAfterFirstFood = 1;

// The arguments reach snprintf unchecked, so their types must match the format. Text beyond 63
// characters is cut off.
template <class... Args>
std::string formatted(const char* format, Args... args) {
    char text[64];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

// The range 1 to 3 matches the k that chooseDecoration works out; a fourth picture in a line needs
// both changed.
void Princess_Phase3::nameDecorationPictures() {
    for (int k = 1; k <= 3; ++k) {
        topLight->mayShow({formatted(kLightPictureFormat, k)});
        tableDecoration->mayShow({formatted(kTablePictureFormat, k)});
        foodPlate->mayShow({formatted(kPlatePictureFormat, k)});
    }
}

void Princess_Phase3::decorationView() {
    // Stopping comes before the chime, which would otherwise be silenced too.
    audio().stopAllEffects();
    audio().playEffect(kPanelChime);

    decorationShelf->runAction(easeBounceOut(moveTo(kSlideSeconds, layout::pos(decorationShelfHome))));
    const float sx = layout::stretchedX(), sy = layout::stretchedY();
    for (size_t i = 0; i < decorationButtons.size(); ++i) {
        Sprite* button = decorationButtons[i];
        button->runAction(easeBounceOut(moveTo(kSlideSeconds, layout::pos(decorationButtonHomes[i]))));
        // Move and pulse run side by side because one changes position and the other scale. The
        // factors multiply sx and sy so that the button keeps the layout's stretch.
        button->runAction(repeatForever(sequence(scaleTo(kButtonPulseSeconds, kButtonPulse * sx, kButtonPulse * sy),
                                                 scaleTo(kButtonPulseSeconds, sx, sy))));
    }

    // handIndicationView picks its hint by stepNo when it fires, so the step must be set by then.
    // Leaving the mask steps also stops touchesBegan from picking up the towel or shower.
    stepNo = SpaStep::Decoration;
    scheduleOnce(&Princess_Phase3::handIndicationView, kHintAfterPanel);
}

void Princess_Phase3::chooseDecoration(int i) {
    if (i < 0 || i >= int(decorationButtons.size())) return;
    const int line = i / 3 + 1;
    const int k = i % 3 + 1;
    const float sx = layout::stretchedX(), sy = layout::stretchedY();

    // A choice made within two seconds of the panel's start would otherwise still be followed by
    // the hint.
    unschedule(&Princess_Phase3::handIndicationView);
    decorationButtons[size_t(i)]->runAction(
        scaleTo(kChosenButtonSeconds, kChosenButtonScale * sx, kChosenButtonScale * sy));
    hintHand->stopAllActions();
    hideHintHand();

    switch (line) {
        case 1:
            topLightNo = k;
            audio().stopAllEffects();
            audio().playEffect(kTapSound);
            audio().playEffect(formatted(kLightSparkleFormat, k));
            audio().playEffect(kLightPraise);
            decorationEffect->setPosition(topLight->position() + kSparkleAboveLight);
            decorationEffect->resetSystem();
            topLight->setPicture(formatted(kLightPictureFormat, k));
            topLight->setVisible(true);
            break;
        case 2:
            tableLightNo = k;
            decorationEffect->setPosition(tableDecoration->position());
            decorationEffect->resetSystem();
            audio().stopAllEffects();
            audio().playEffect(formatted(kTableSparkleFormat, k));
            audio().playEffect(kTablePraise);
            tableDecoration->setPicture(formatted(kTablePictureFormat, k));
            tableDecoration->setVisible(true);
            break;
        default:
            decorationEffect->setPosition(foodPlate->position());
            decorationEffect->resetSystem();
            audio().stopAllEffects();
            audio().playEffect(kFoodSparkle);
            // Scaled to zero before it is shown, so each choice, repeated ones included, grows
            // from nothing.
            foodPlate->setScale(0);
            foodPlate->setPicture(formatted(kPlatePictureFormat, k));
            foodPlate->setVisible(true);
            foodPlate->runAction(easeBackOut(jumpTo(kPlateHopSeconds, layout::pos(kPlateHome), kPlateHopHeight, 1)));
            foodPlate->runAction(scaleTo(kPlateHopSeconds, sx, sy));
            stepNo = SpaStep::Food;
            // Tests the old foodChoice, so it must stay ahead of the assignment below: only the
            // first food schedules the feeding hint.
            if (foodChoice == 0) scheduleOnce(&Princess_Phase3::handIndicationView, kHintAfterFirstFood);
            foodChoice = k;
            break;
    }
}
