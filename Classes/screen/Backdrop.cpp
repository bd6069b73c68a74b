/*
 * Builds the background, sun and clouds as children of the screen and starts their endless
 * motions. The screen owns the sprites, and the raw pointers kept here only refer to them. The
 * background starts as a still first frame; the screen's operation, scheduled during the build, is
 * expected to call startCycle, which needs that sprite to exist.
 */
#include "Backdrop.h"

#include "ScreenFrame.h"
#include "actions/Action.h"

using namespace engine;

namespace {
// Marks the running background cycle so that starting it again replaces it.
constexpr int kCycleTag = 0x6267;  // "bg"
}  // namespace

Sprite* Backdrop::buildBackground(Node* screen, ScreenOperation cycle) {
    if (!screen || values_.background.empty()) return nullptr;
    auto sprite = Sprite::create(values_.background.frames.front());
    // Names every frame of the cycle up front, since create was given only the first.
    sprite->mayShow(values_.background.frames);
    sprite->setPosition(layout::pos(kCentre));
    sprite->setScale(layout::stretchedX(), layout::stretchedY());
    background_ = screen->addChild(std::move(sprite), 0);
    cycle.after(kCycleDelay);
    return background_;
}

void Backdrop::startCycle() {
    if (!background_ || values_.background.empty()) return;
    // Stopping by tag ends only the old cycle and leaves other actions on the background running.
    background_->stopActionByTag(kCycleTag);
    ActionPtr cycle = repeatForever(animate(values_.background.animation()));
    cycle->setTag(kCycleTag);
    background_->runAction(std::move(cycle));
}

Sprite* Backdrop::buildSun(Node* screen) {
    const SunValues& values = values_.sun;
    if (!screen || !values.picture) return nullptr;
    auto sprite = Sprite::create(values.picture);
    sprite->setPosition(layout::pos(values.position));
    sprite->setScale(layout::fit());
    if (values.travel) {
        const SunTravel& travel = *values.travel;
        // The starting position is left on the first leg; after that the sun moves only between
        // `far` and `back`.
        sprite->runAction(repeatForever(sequence(moveTo(travel.legSeconds, layout::pos(travel.far)),
                                                 moveTo(travel.legSeconds, layout::pos(travel.back)))));
    }
    sun_ = screen->addChild(std::move(sprite), 0);
    return sun_;
}

std::array<Sprite*, 3> Backdrop::buildClouds(Node* screen) {
    const CloudValues& values = values_.clouds;
    if (!screen || !values.picture) return clouds_;
    for (int i = 0; i < 3; ++i) {
        const Vec2 start = layout::pos(kCloudStartX, values.lanes[i]);
        auto cloud = Sprite::create(values.picture);
        cloud->setPosition(start);
        cloud->setScale(layout::fit());
        // The wait is part of the repeated crossing, so the clouds drift out of step.
        std::vector<ActionPtr> crossing;
        // With no extra wait the rounds last 12, 15 and 18 s, so cloud 1 sets off at 3 s and again
        // at 18 s.
        crossing.push_back(delayTime(kCloudStagger * float(i)));
        crossing.push_back(moveBy(kCloudCrossing, {layout::dx(values.drift), 0}));
        // moveBy is relative, so without this jump each round would begin where the last ended and
        // carry the cloud ever further away.
        crossing.push_back(place(start));
        if (values.waitAfterJump > 0) crossing.push_back(delayTime(values.waitAfterJump));
        cloud->runAction(repeatForever(sequence(std::move(crossing))));
        clouds_[i] = screen->addChild(std::move(cloud), 0);
    }
    return clouds_;
}
