/*
 * Keeps the current services and their counted lifetime: the engine's hold and each holdCurrent
 * are matched by one release, and the last release deletes the object. Closing clears the pointers
 * first, so remaining holders see null.
 */
#include "core/Services.h"

#include <algorithm>

namespace engine {

namespace {
Services* currentServices = nullptr;
}  // namespace

Services* Services::current() { return currentServices; }

void Services::makeCurrent(Services* services) { currentServices = services; }

Services* Services::open() {
    auto* services = new Services();
    currentServices = services;
    return services;
}

void Services::close() {
    // Another engine's services stay current; an earlier one is not brought back here.
    if (currentServices == this) currentServices = nullptr;
    open_ = false;
    scheduler = nullptr;
    actions = nullptr;
    stage = nullptr;
    touches = nullptr;
    keypad = nullptr;
    textures = nullptr;
    files = nullptr;
    renderer = nullptr;
    // Must come last: it may delete this object.
    release();
}

Services* Services::holdCurrent() {
    if (!currentServices) return nullptr;
    ++currentServices->holders_;
    return currentServices;
}

void Services::release() {
    if (--holders_ == 0) delete this;
}

void EngineListeners::add(EngineListener* l) {
    // Null and duplicates are ignored, so one remove always suffices.
    if (l && !has(l)) listeners_.push_back(l);
}

void EngineListeners::remove(EngineListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

bool EngineListeners::has(const EngineListener* l) const {
    return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
}

}  // namespace engine
