#pragma once
// The garden of the outdoor screens (the title, the chooser, the spa and the
// dance party) and the princess in her bath as the title, the chooser and the
// spa show her: the two chairs and the bath behind her, the water over her
// lower body and the tap, the plants and garden objects with their idle
// motions, and the girl herself in a body layer (hands and body) and a head
// layer (the rest). Each screen hands the sprites to its own character rig.

#include <array>

#include "nodes/Layer.h"
#include "nodes/Sprite.h"

// Where one screen's garden differs: the prop showing `picture` sits at
// `position` (design units) there.
struct GardenPropPlace {
    const char* picture = nullptr;
    engine::Vec2 position;
};

struct GardenPrincess {
    engine::Layer* bodyLayer = nullptr;
    engine::Layer* headLayer = nullptr;
    engine::Sprite* leftHand = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* eyeWhiteLeft = nullptr;
    engine::Sprite* eyeWhiteRight = nullptr;
    engine::Sprite* eyeballLeft = nullptr;
    engine::Sprite* eyeballRight = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* eyelids = nullptr;  // the blink's overlay
    engine::Sprite* hair = nullptr;
    engine::Sprite* hand = nullptr;  // the waving hand

    struct Garden {
        engine::Sprite* leftChair = nullptr;
        engine::Sprite* rightChair = nullptr;
        engine::Sprite* bath = nullptr;
    };
    static constexpr size_t kPropCount = 12;
    using Props = std::array<engine::Sprite*, kPropCount>;

    // The chairs and the bath, as children of `screen` at z-order 0.
    static Garden buildGarden(engine::Node* screen);
    // The water over her lower body and the tap.
    static void buildWaterAndTap(engine::Node* screen);
    // The plants and garden objects, each with its idle motion.
    static Props buildProps(engine::Node* screen, GardenPropPlace moved = {});
    // The two layers as children of `screen` at z-order 0, and the girl in them.
    static GardenPrincess build(engine::Node* screen);
};
