#pragma once
// The common frame of every screen: the scene factory, the build, one-touch
// handlers, the back key that wakes one second after the build, and the
// layout rule that turns design units into window units.

#include <memory>

#include "engine/Engine.h"
#include "engine/Layer.h"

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
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Screen*>(scene->getChildren().front());
}

// The four activities leave the same way: a 1.0 s fade to the chooser.
class ActivityScreen : public ScreenLayer {
public:
    void keyBackClicked() override;
};
