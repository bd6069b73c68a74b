/*
 * Converts units of a 1024 x 768 design into window units and gives screens a shared start and
 * exit. A build ends with the back key off for a second. Leaving switches key and touches off
 * before the fade starts, and an activity first cancels the timers it has remembered.
 */
#include "ScreenFrame.h"

#include "Navigation.h"
#include "audio/Audio.h"
#include "host/Director.h"

using namespace engine;

namespace layout {

float W() { return director().winSize().width; }
float H() { return director().winSize().height; }
Vec2 pos(float x, float y) { return {W() / 1024 * x, H() / 768 * y}; }
Vec2 pos(Vec2 design) { return pos(design.x, design.y); }
// The mean of both axis ratios scales x and y alike: a 1280 x 768 window gives (1.25 + 1) / 2 =
// 1.125.
float fit() { return (W() / 1024 + H() / 768) / 2; }
float stretchedX() { return W() / 1024; }
float stretchedY() { return H() / 768; }
float dx(float d) { return W() / 1024 * d; }
float dy(float d) { return H() / 768 * d; }

}  // namespace layout

bool ScreenLayer::init() {
    setTouchEnabled(true);
    return true;
}

void ScreenLayer::EnabledKeyBack() { setKeypadEnabled(true); }

void ScreenLayer::finishBuild() {
    setKeypadEnabled(false);
    scheduleOnce(&ScreenLayer::EnabledKeyBack, 1.0f);
}

Vec2 ScreenLayer::touchLocation(const TouchSet& touches) const {
    if (touches.empty()) return {};
    return convertToNodeSpace(touches.front()->location());
}

void ScreenLayer::leaveWithFade(std::unique_ptr<Scene> (*next)(), float seconds) {
    setKeypadEnabled(false);
    setTouchEnabled(false);
    audio().stopAllEffects();
    director().replaceSceneWithFade(next(), seconds);
}

void ActivityScreen::remember(TimerKey key) {
    // A key already listed is skipped, so setting the same timer repeatedly does not grow the
    // list.
    for (const TimerKey& known : ownTimers_)
        if (known == key) return;
    ownTimers_.push_back(key);
}

void ActivityScreen::keyBackClicked() {
    for (const TimerKey& key : ownTimers_) unscheduleTimer(key);
    leaveWithFade(&chooserScene, 1.0f);
}
