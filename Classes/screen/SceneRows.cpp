/*
 * Resolves a row's scale rule against the current window once and uses the result twice: as the
 * sprite's own scale and as the base its idle motion swings around. The window is read at build
 * time, and nothing here adjusts sprites that are already built.
 */
#include "SceneRows.h"

#include "ScreenFrame.h"

using namespace engine;

Vec2 scaleOf(Scale s) {
    switch (s.kind) {
        case Scale::Kind::Fit: return {layout::fit() * s.mx, layout::fit() * s.my};
        case Scale::Kind::Stretched: return {layout::stretchedX() * s.mx, layout::stretchedY() * s.my};
        case Scale::Kind::None: break;
    }
    return {s.mx, s.my};
}

ActionPtr idleAction(const Idle& idle, Vec2 baseScale) {
    switch (idle.kind) {
        case Idle::Kind::Sway:
            return repeatForever(sequence(rotateTo(idle.seconds, idle.a), rotateTo(idle.seconds, idle.b)));
        case Idle::Kind::Pulse:
            // On a window 1280 wide a stretched row has baseScale.x 1.25, so a factor of 0.98
            // pulses between 1.225 and 1.25.
            return repeatForever(
                sequence(scaleTo(idle.seconds, baseScale.x * idle.a), scaleTo(idle.seconds, baseScale.x)));
        case Idle::Kind::PulseSway:
            return repeatForever(
                sequence(spawn(scaleTo(idle.seconds, baseScale.x * idle.factor), rotateTo(idle.seconds, idle.a)),
                         spawn(scaleTo(idle.seconds, baseScale.x), rotateTo(idle.seconds, idle.b))));
        case Idle::Kind::None: break;
    }
    // Null stands for no motion; addSpriteRow tests for it before running the action.
    return nullptr;
}

Sprite* addSpriteRow(Node* parent, const SpriteRow& row) {
    auto sprite = Sprite::create(row.picture);
    Vec2 scale = scaleOf(row.scale);
    sprite->setPosition(layout::pos(row.position));
    sprite->setScale(scale.x, scale.y);
    sprite->setAnchorPoint(row.anchor);
    if (ActionPtr idle = idleAction(row.idle, scale)) sprite->runAction(std::move(idle));
    return parent->addChild(std::move(sprite), row.z);
}
