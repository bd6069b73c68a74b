#include "GardenPrincess.h"

#include "SceneRows.h"

using namespace engine;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottomCentre{0.5f, 0};

constexpr SpriteRow kGardenRows[] = {
    {"L-chair.png", {267, 450}},
    {"R-chair.png", {825, 458}},
    {"bath.png", {532, 158}},
};

constexpr SpriteRow kBodyRows[] = {
    {"girl_L-hand01.png", {616, 283}},
    {"girl_body.png", {603, 265}},
};
constexpr SpriteRow kEyeBackRows[] = {
    {"girl_eyeback_L_03.png", {601, 423}},
    {"girl_eyeback_R_03.png", {645, 421}},
};
constexpr SpriteRow kEyeballLeft{"girl_eyeball_L_03.png", {600, 423}};
constexpr SpriteRow kEyeballRight{"girl_eyeball_R_03.png", {645, 420}};
constexpr SpriteRow kFaceRows[] = {
    {"face_0f_girl_03.png", {617, 288}, stretched(), kBottomCentre},
    {"girl_lips_3_01.png", {622, 382}, stretched(), kCentre, 2},
};
constexpr SpriteRow kEyelids{"P1_char2_eye_ani_1.png", {623, 423}};
constexpr SpriteRow kHair{"hair_of_girl_03.png", {618, 286}, stretched(), kBottomCentre, 2};
constexpr SpriteRow kWavingHand{"girl_R-hand01.png", {616, 283}, stretched(), kCentre, 1};

Layer* addCharacterLayer(Node* screen) {
    auto layer = Layer::create();
    layer->setAnchorPoint(kBottomCentre);  // breathing grows it from the bottom edge
    return screen->addChild(std::move(layer), 0);
}

}  // namespace

void GardenPrincess::buildGarden(Node* screen) {
    for (const SpriteRow& row : kGardenRows) addSpriteRow(screen, row);
}

GardenPrincess GardenPrincess::build(Node* screen) {
    GardenPrincess girl;
    girl.bodyLayer = addCharacterLayer(screen);
    girl.headLayer = addCharacterLayer(screen);

    for (const SpriteRow& row : kBodyRows) addSpriteRow(girl.bodyLayer, row);
    for (const SpriteRow& row : kEyeBackRows) addSpriteRow(girl.headLayer, row);
    girl.eyeballLeft = addSpriteRow(girl.headLayer, kEyeballLeft);
    girl.eyeballRight = addSpriteRow(girl.headLayer, kEyeballRight);
    for (const SpriteRow& row : kFaceRows) addSpriteRow(girl.headLayer, row);
    girl.eyelids = addSpriteRow(girl.headLayer, kEyelids);
    addSpriteRow(girl.headLayer, kHair);
    girl.hand = addSpriteRow(girl.bodyLayer, kWavingHand);
    return girl;
}
