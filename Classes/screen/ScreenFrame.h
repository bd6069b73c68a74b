#pragma once
// The common frame of every screen: the scene factory, the build, one-touch
// handlers, the back key that wakes one second after the build, and the
// layout rule that turns design units into window units.

#include <memory>
#include <vector>

#include "ScreenOperation.h"
#include "host/Engine.h"
#include "nodes/Layer.h"

namespace layout {

// The window size, read from the director every time.
float W();
float H();
// (W/1024 * x, H/768 * y)
engine::Vec2 pos(float x, float y);
engine::Vec2 pos(engine::Vec2 design);
// (W/1024 + H/768) / 2
float fit();
float stretchedX();  // W/1024
float stretchedY();  // H/768
// Distances along x and y in design units.
float dx(float d);
float dy(float d);

}  // namespace layout

// Base of every screen class. Subclasses override init() (the build
// operation), the three touch handlers and keyBackClicked().
class ScreenLayer : public engine::Layer {
public:
    // The build of the layer base: touches on. Subclasses call it first.
    virtual bool init();
    // Switches the back key on; scheduled 1.0 s after the build.
    void EnabledKeyBack();

protected:
    // End of every build but the settings overlay's: back key off, on again in 1.0 s.
    void finishBuild();
    // The first touch of the set in the layer's own space (design units).
    engine::Vec2 touchLocation(const engine::TouchSet& touches) const;
    // The way out by the back key: back key and touches off, effects stopped,
    // then a fade of `seconds` to the scene `next` builds.
    void leaveWithFade(std::unique_ptr<engine::Scene> (*next)(), float seconds);
};

// The static scene factory: a new scene holding one new, built screen layer
// (an empty scene when the build fails).
template <class Screen>
std::unique_ptr<engine::Scene> makeScreenScene() {
    auto scene = engine::Scene::create();
    auto layer = std::make_unique<Screen>();
    if (layer->init()) scene->addChild(std::move(layer), 0);
    return scene;
}

// The screen layer of a scene (its only child), or null.
template <class Screen>
Screen* screenOf(engine::Scene* scene) {
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<Screen*>(scene->children().front());
}

// The four activities leave the same way: everything the screen scheduled
// itself is called off (a voice line, a chime, a step still due would be
// heard during the fade), then a 1.0 s fade to the chooser. The activity's
// scheduleOnce and schedule remember what they set, so no screen keeps a
// list of its own; the character's and the backdrop's idle timers (set
// through ScreenOperation) run on to the end: they only move pictures.
class ActivityScreen : public ScreenLayer {
public:
    void keyBackClicked() override;

protected:
    template <class T>
    void scheduleOnce(void (T::*fn)(), float delay) {
        remember(engine::TimerKey::of(fn));
        ScreenLayer::scheduleOnce(fn, delay);
    }
    template <class T>
    void schedule(void (T::*fn)(), float interval) {
        remember(engine::TimerKey::of(fn));
        ScreenLayer::schedule(fn, interval);
    }
    // One of the screen's operations for its activity kit to schedule; called
    // off on leaving like the screen's own timers.
    template <class Screen, class Owner>
    ScreenOperation own(Screen* self, void (Owner::*fn)()) {
        remember(engine::TimerKey::of(fn));
        return ScreenOperation(self, fn);
    }

private:
    void remember(engine::TimerKey key);
    // Every operation the screen has scheduled itself, once each.
    std::vector<engine::TimerKey> ownTimers_;
};
