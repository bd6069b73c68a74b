/*
 * Makes the chooser's scene; init adds nothing to the base layer before finishBuild.
 */
#include "LevelSelection.h"

std::unique_ptr<engine::Scene> LevelSelection::scene() { return makeScreenScene<LevelSelection>(); }

bool LevelSelection::init() {
    if (!ScreenLayer::init()) return false;
    finishBuild();
    return true;
}
