#pragma once
// The spa's masks and washing on the simulated clock: the tub filled and the
// hair buttons in place, a mask brushed on, the shower carried over the head
// and the towel rubbed over every bubble, as a child's finger does it.

#include "SpaTestFixture.h"

namespace spa_places {

constexpr Vec2 kHairButtons[] = {{788, 146}, {887, 151}, {984, 151}};
constexpr Vec2 kFaceButtons[] = {{222, 169}, {300, 146}, {385, 136}};
// A finger here puts the hair brush (drawn up and left of it) on the head...
constexpr Vec2 kBrushOnHead{620, 470};
// ... and the face brush (drawn up and right of it) on the face.
constexpr Vec2 kBrushOnFace{568, 378};
// Far from the head and the face, and from everything a touch could reach.
constexpr Vec2 kBrushAway{700, 250};
// On the shower where the towel does not cover it.
constexpr Vec2 kShowerHandle{212, 530};
// The shower held here sprays the head.
constexpr Vec2 kShowerOnHead{500, 450};
constexpr Vec2 kShowerAway{300, 250};

}  // namespace spa_places

class SpaMaskTest : public SpaTest {
protected:
    // The tub filled and closed, the hair shelf and buttons in place, records cleared.
    Princess_Phase3* buildAtHairStep(unsigned seed = 1) {
        Princess_Phase3* spa = build(seed);
        fillTub();
        wait(1 + 2.1);  // hairView, then the bounce of the buttons
        clearRecords();
        return spa;
    }

    // Picks the button and drags its brush to `to`, one frame per phase; the
    // finger stays down.
    void pickAndDrag(engine::Vec2 button, engine::Vec2 to) {
        touchDown(button);
        step();
        touchMove(to);
        step();
    }
    // A mask brushed on with button k of the step's row; the finger lifted.
    void brushMask(const engine::Vec2 (&buttons)[3], int k, engine::Vec2 target) {
        pickAndDrag(buttons[k - 1], target);
        touchUp(target);
        step();
    }
    void brushHairMask(int k = 1) { brushMask(spa_places::kHairButtons, k, spa_places::kBrushOnHead); }
    void brushFaceMask(int k = 1) { brushMask(spa_places::kFaceButtons, k, spa_places::kBrushOnFace); }

    // The hair mask brushed on and set: the clock has come and gone.
    Princess_Phase3* buildWithHairMaskSet(int k = 1, unsigned seed = 1) {
        Princess_Phase3* spa = buildAtHairStep(seed);
        brushHairMask(k);
        wait(6.1);
        clearRecords();
        return spa;
    }

    // The shower picked and held over the head, moving a little each frame,
    // until it has finished by itself (or `seconds` have passed).
    void shower(double seconds = 3) {
        touchDown(spa_places::kShowerHandle);
        step();
        for (int f = 0; f < int(seconds * 60) && spa_->state().showerInHand; ++f) {
            touchMove(spa_places::kShowerOnHead + engine::Vec2{float(f % 2), 0});
            step();
        }
        touchUp(spa_places::kShowerOnHead);
        step();
    }

    // Where a finger puts the towel's working end on bubble i.
    engine::Vec2 towelOver(size_t i) const {
        return spa_->sprites().bubbleSprites[i]->position() - engine::Vec2{15, 60};
    }
    // The towel picked and rubbed over every bubble in turn, a frame on each;
    // the finger stays down.
    void rubAll() {
        touchDown(spa_places::kTowel);
        step();
        for (size_t i = 0; i < spa_->sprites().bubbleSprites.size(); ++i) {
            touchMove(towelOver(i));
            step();
        }
    }
    // Rubbed until no bubble is left, then the finger lifted.
    void dry() {
        rubAll();
        wait(0.4);
        touchMove(towelOver(0));
        step();
        touchUp(towelOver(0));
        step();
    }

    float size(size_t bubble) const { return spa_->bubbleSize(bubble); }
    bool allBubbles(float atLeast, float below) const {
        for (size_t i = 0; i < spa_->sprites().bubbleSprites.size(); ++i)
            if (size(i) < atLeast || size(i) >= below) return false;
        return true;
    }
};
