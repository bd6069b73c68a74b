/*
 * Turns constant tables of sprite rows into the garden and the bathing princess. Each row goes
 * through addSpriteRow, which scales it to the window, hands it to its parent and starts its idle
 * motion. The four builders keep no state between calls: they take the screen's node, and the
 * pointers that three of them return refer to sprites the node tree owns. The chairs, the bath,
 * the girl's layers and the water all sit at z 0 on the screen, so the order in which a screen
 * calls the builders decides what covers what.
 */
#include "GardenPrincess.h"

#include <cstring>

#include "CharacterRig.h"
#include "SceneRows.h"

using namespace engine;

namespace {

constexpr SpriteRow kLeftChair{"L-chair.png", {267, 450}};
constexpr SpriteRow kRightChair{"R-chair.png", {825, 458}};
constexpr SpriteRow kBath{"bath.png", {532, 158}};

constexpr SpriteRow kWaterAndTapRows[] = {
    {"water.png", {532, 128}, stretched(), kBottomCentre},
    {"tap-on.png", {804, 196}},
};

// A row's index is also its index in the returned Props, so reordering rows changes which sprite a
// caller finds there. With fewer than kPropCount rows the rest would have a null picture.
constexpr SpriteRow kPropRows[GardenPrincess::kPropCount] = {
    {"image_flower.png", {1025, 11}, stretched(), {1, 0}, 0, sway(2, 0, 3.5f)},
    {"M_obj01.png", {377, 35}, stretched(), kCentre, 0, pulse(1.05f, 3.5f)},
    {"L_obj02.png", {93, 153}, stretched(), kCentre, 1, sway(-5, 5, 4.5f)},
    {"L_obj01.png", {30, 35}, stretched(), kCentre, 1, pulseSway(1.2f, -5, 5, 3.5f)},
    {"R_obj03.png", {968, 65}, stretched(), kCentre, 0, sway(5, -5, 4.5f)},
    {"R_obj02.png", {963, 102}, stretched(), kBottomCentre},
    {"R_obj01.png", {35, 396}, stretched(), kCentre, 0, pulseSway(0.9f, 0.1f, 0, 3.5f)},
    {"top_r_obj01.png", {1026, 250}, stretched(), {1, 0}, 0, sway(-1, 0, 5.5f)},
    {"top_r_obj02.png", {-1, 375}, stretched(), {0, 0.1f}, 0, sway(-5, 0, 5.5f)},
    {"top_l_obj02.png", {893, 693}, stretched(), kCentre, 0, sway(-5, 0, 5.5f)},
    {"top_l_obj01.png", {136, 768}, stretched(), {0.5f, 1}, 0, sway(2, 0, 3.5f)},
    {"image_grass.png", {814, -9}, stretched(), kBottomCentre, 0, sway(2, 0, 3.5f)},
};

constexpr SpriteRow kLeftHand{"girl_L-hand01.png", {616, 283}};
constexpr SpriteRow kBody{"girl_body.png", {603, 265}};
constexpr SpriteRow kEyeWhiteLeft{"girl_eyeback_L_03.png", {601, 423}};
constexpr SpriteRow kEyeWhiteRight{"girl_eyeback_R_03.png", {645, 421}};
constexpr SpriteRow kEyeballLeft{"girl_eyeball_L_03.png", {600, 423}};
constexpr SpriteRow kEyeballRight{"girl_eyeball_R_03.png", {645, 420}};
constexpr SpriteRow kFace{"face_0f_girl_03.png", {617, 288}, stretched(), kBottomCentre};
// Lips and hair have z 2 within the head layer, which lifts them over the eyes, face and eyelids
// at z 0.
constexpr SpriteRow kLips{"girl_lips_3_01.png", {622, 382}, stretched(), kCentre, 2};
constexpr SpriteRow kEyelids{"P1_char2_eye_ani_1.png", {623, 423}};
constexpr SpriteRow kHair{"hair_of_girl_03.png", {618, 286}, stretched(), kBottomCentre, 2};
constexpr SpriteRow kWavingHand{"girl_R-hand01.png", {616, 283}, stretched(), kCentre, 1};

}  // namespace

GardenPrincess::Garden GardenPrincess::buildGarden(Node* screen) {
    Garden garden;
    garden.leftChair = addSpriteRow(screen, kLeftChair);
    garden.rightChair = addSpriteRow(screen, kRightChair);
    garden.bath = addSpriteRow(screen, kBath);
    return garden;
}

void GardenPrincess::buildWaterAndTap(Node* screen) {
    for (const SpriteRow& row : kWaterAndTapRows) addSpriteRow(screen, row);
}

GardenPrincess::Props GardenPrincess::buildProps(Node* screen, GardenPropPlace moved) {
    Props props{};
    for (size_t i = 0; i < kPropCount; ++i) {
        // A copy, because the table is constant and the move applies to this one build only.
        SpriteRow row = kPropRows[i];
        // The default place has a null picture, which moves nothing and must be tested before
        // strcmp. The names are compared by content, so the caller may pass its own string.
        if (moved.picture && std::strcmp(moved.picture, row.picture) == 0) row.position = moved.position;
        props[i] = addSpriteRow(screen, row);
    }
    return props;
}

GardenPrincess GardenPrincess::build(Node* screen) {
    GardenPrincess girl;
    girl.bodyLayer = addCharacterLayer(screen);
    girl.headLayer = addCharacterLayer(screen);

    girl.leftHand = addSpriteRow(girl.bodyLayer, kLeftHand);
    girl.body = addSpriteRow(girl.bodyLayer, kBody);
    // Whites, eyeballs, face and eyelids share z 0, so the order of these calls is what stacks
    // them.
    girl.eyeWhiteLeft = addSpriteRow(girl.headLayer, kEyeWhiteLeft);
    girl.eyeWhiteRight = addSpriteRow(girl.headLayer, kEyeWhiteRight);
    girl.eyeballLeft = addSpriteRow(girl.headLayer, kEyeballLeft);
    girl.eyeballRight = addSpriteRow(girl.headLayer, kEyeballRight);
    girl.face = addSpriteRow(girl.headLayer, kFace);
    girl.lips = addSpriteRow(girl.headLayer, kLips);
    girl.eyelids = addSpriteRow(girl.headLayer, kEyelids);
    girl.hair = addSpriteRow(girl.headLayer, kHair);
    // Its parent is the body layer, so its z 1 puts it over the body but not over the head layer,
    // which is added later.
    girl.hand = addSpriteRow(girl.bodyLayer, kWavingHand);
    return girl;
}
