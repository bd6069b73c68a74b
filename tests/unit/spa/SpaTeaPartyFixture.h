#pragma once
// The spa's tea party on the simulated clock: the spa brought to the end of
// the face wash (the tub filled and both masks washed off) and the decoration
// panel opened from there, as the towel's last stroke opens it.

#include <string>
#include <vector>

#include "SpaTestFixture.h"

namespace spa_places {

// The decoration buttons at home: line 1 lights, line 2 table decorations, line 3 foods.
constexpr Vec2 kDecorationButtons[] = {
    {812, 276}, {911, 291}, {985, 296}, {789, 204}, {863, 200}, {963, 204}, {789, 145}, {865, 138}, {967, 134},
};
constexpr Vec2 kBetweenButtons{861, 240};  // on the shelf, between lines 1 and 2
constexpr Vec2 kPlate{348, 170};
// Where a finger puts the piece's bite on her lips.
constexpr Vec2 kMouth{617, 355};
constexpr Vec2 kBelowMouth{617, 300};

}  // namespace spa_places

class SpaTeaPartyTest : public SpaTest {
protected:
    // The step flow as the face wash leaves it, then the panel opened at `openAt` s.
    Princess_Phase3* buildAtDecorations(unsigned seed = 1, double openAt = 1) {
        Princess_Phase3* spa = build(seed);
        stepTo(openAt);
        spa->unschedule(&Princess_Phase3::handIndicationView);  // the build's tap hint
        spa->stateForSetUp().tapDone = true;
        spa->stateForSetUp().hairMaskChoice = 1;
        spa->stateForSetUp().faceMaskChoice = 1;
        spa->stateForSetUp().stepNo = SpaStep::FaceMask;
        spa->decorationView();
        panelOpenedAt_ = now();
        return spa;
    }

    // The panel opened and slid home, the records cleared.
    Princess_Phase3* buildWithPanelHome(unsigned seed = 1) {
        Princess_Phase3* spa = buildAtDecorations(seed);
        wait(2.1);
        clearRecords();
        return spa;
    }

    // Button i (0 to 8) tapped, one frame stepped.
    void choose(int i) {
        tap(spa_places::kDecorationButtons[i]);
        step();
    }
    void chooseFood(int k) { choose(5 + k); }

    // A piece taken from the plate and carried to her mouth; the finger stays down.
    void carryToMouth() {
        touchDown(spa_places::kPlate);
        step();
        touchMove(spa_places::kMouth);
        step();
    }

    // The audio calls from index `mark` on, as "op file".
    std::vector<std::string> callsSince(size_t mark) {
        std::vector<std::string> out;
        for (size_t i = mark; i < audio().calls.size(); ++i) {
            const auto& c = audio().calls[i];
            out.push_back(c.file.empty() ? c.op : c.op + " " + c.file);
        }
        return out;
    }

    double panelOpenedAt_ = 0;
};
