#pragma once
// A bath on the simulated clock: the screen built as the first scene, time
// counted from the build, and the places a child touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BathView.h"
#include "ActivityTestFixture.h"
#include "SharedState.h"
#include "core/Random.h"

namespace bath_places {

using engine::Vec2;

constexpr Vec2 kTap{597, 279};
constexpr Vec2 kNothing{700, 450};  // the wall beside her: nothing to touch there
// The panel items where they rest once the tub is full.
constexpr Vec2 kFlowers[] = {{51, 564}, {125, 564}, {198, 564}};
constexpr Vec2 kPinkBubbles{206, 401};
constexpr Vec2 kYellowBubbles{48, 401};
constexpr Vec2 kBlueBubbles{129, 401};

// The washing tools where they rest on the panel, the shower head and the towel.
constexpr Vec2 kShampoos[] = {{46, 695}, {204, 695}, {125, 695}};
constexpr Vec2 kSoaps[] = {{211, 486}, {129, 486}, {40, 486}};
constexpr Vec2 kShowerHead{418, 742};
constexpr Vec2 kTowel{876, 80};
// A finger here holds a bottle over her head, where it pours.
constexpr Vec2 kBottleOverHead{465, 560};
// Two places 30 units apart on the foam blob on her hair: a rub stroke each way.
constexpr Vec2 kHairA{380, 630};
constexpr Vec2 kHairB{410, 630};
// Two places 70 units apart on her body (soap and towel count there).
constexpr Vec2 kBodyA{350, 350};
constexpr Vec2 kBodyB{420, 350};

}  // namespace bath_places

class BathTest : public ActivityTest<BathView> {
protected:
    static constexpr double kGate = 0.25;  // after a touch ends

    BathView* build(unsigned seed = 1) {
        engine::seedRandom(seed);
        BathView* bath = buildScreen();
        audio().calls.clear();
        return bath;
    }

    // The tap opened for the first time, the tub full, the tool panel in
    // place and touches open again; the tap still runs.
    BathView* buildWithFullTub() {
        BathView* bath = build();
        stepTo(0.5);
        tap(bath_places::kTap);
        wait(4.8);
        return bath;
    }

    // --- Washing, rinsing and drying ----------------------------------------------

    // The finger, already down, moves back and forth between a and b (first to
    // b) `moves` times, one frame after each move.
    void rubBetween(engine::Vec2 a, engine::Vec2 b, int moves) {
        for (int i = 0; i < moves; ++i) {
            touchMove(i % 2 == 0 ? b : a);
            step();
        }
    }
    // Shampoo n picked and dragged over her head, where it pours; the finger stays down.
    void pourShampoo(int n = 1) {
        touchDown(bath_places::kShampoos[n - 1]);
        step();
        touchMove(bath_places::kBottleOverHead);
        step();
    }
    // After a pour: the finger lifts, touches open again 2.3 s after the pour,
    // and a new touch rubs the hair until it is lathered (twenty strokes).
    void latherHair() {
        touchUp(bath_places::kBottleOverHead);
        wait(2.4);
        touchDown(bath_places::kHairA);
        rubBetween(bath_places::kHairA, bath_places::kHairB, 20);
        touchUp(bath_places::kHairA);
        wait(0.6);
    }
    // Soap n picked and rubbed over her body until she is soaped (sixty
    // strokes), then the finger lifts.
    void soapBody(int n = 1) {
        touchDown(bath_places::kSoaps[n - 1]);
        step();
        touchMove(bath_places::kBodyA);  // measured from the panel: the first stroke
        step();
        rubBetween(bath_places::kBodyA, bath_places::kBodyB, 59);
        touchUp(bath_places::kBodyA);
        wait(0.6);
    }
    // A tap on the shower head and the 3.5 s of an automatic rinse.
    void rinse() {
        tap(bath_places::kShowerHead);
        wait(3.6);
    }
    // The towel picked and dragged over her until she is dry (twenty-five strokes).
    void dry() {
        touchDown(bath_places::kTowel);
        step();
        touchMove(bath_places::kBodyA);  // measured from the panel: the first stroke
        step();
        rubBetween(bath_places::kBodyA, bath_places::kBodyB, 24);
        touchUp(bath_places::kBodyA);
        wait(0.6);
    }
    // The effect with this id was stopped.
    bool stopped(unsigned id) {
        for (const auto& c : audio().calls)
            if (c.op == "stopEffect" && c.id == id) return true;
        return false;
    }
    // The id of the latest effect played from `file` (0: none).
    unsigned lastIdOf(const std::string& file) {
        unsigned id = 0;
        for (const auto& c : audio().calls)
            if (c.op == "playEffect" && c.file == file) id = c.id;
        return id;
    }
};
