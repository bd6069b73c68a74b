#pragma once
// The princess in her bath in the garden, as the title screen and the activity
// chooser both show her: the two chairs and the bath behind her, and the
// girl herself in a body layer (hands and body) and a head layer (the rest),
// each an empty screen-sized layer at the origin that breathes from its
// bottom edge. Each screen hands the sprites to its own character rig.

#include "engine/Layer.h"
#include "engine/Sprite.h"

struct GardenPrincess {
    engine::Layer* bodyLayer = nullptr;
    engine::Layer* headLayer = nullptr;
    engine::Sprite* eyeballLeft = nullptr;
    engine::Sprite* eyeballRight = nullptr;
    engine::Sprite* eyelids = nullptr;  // the blink's overlay
    engine::Sprite* hand = nullptr;     // the waving hand

    // The chairs and the bath, as children of `screen` at z-order 0.
    static void buildGarden(engine::Node* screen);
    // The two layers as children of `screen` at z-order 0, and the girl in them.
    static GardenPrincess build(engine::Node* screen);
};
