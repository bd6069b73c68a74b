/*
 * Makes the title screen's scene; init only builds the base layer and finishes it.
 */
#include "HomeScreen.h"

std::unique_ptr<engine::Scene> HomeScreen::scene() { return makeScreenScene<HomeScreen>(); }

bool HomeScreen::init() {
    if (!ScreenLayer::init()) return false;
    finishBuild();
    return true;
}
