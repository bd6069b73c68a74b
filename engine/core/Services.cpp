#include "core/Services.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
Services* currentServices = nullptr;
// Few at a time: the running engine, now and then one nested in it.
std::vector<const Services*>& liveServices() {
    static std::vector<const Services*> live;
    return live;
}
}  // namespace

Services* Services::current() { return currentServices; }

bool Services::isLive(const Services* services) {
    if (!services) return false;
    if (services == currentServices) return true;
    const auto& live = liveServices();
    return std::find(live.begin(), live.end(), services) != live.end();
}

void Services::open(Services* services) {
    liveServices().push_back(services);
    currentServices = services;
}

void Services::close(Services* services) {
    auto& live = liveServices();
    live.erase(std::remove(live.begin(), live.end(), services), live.end());
}

void Services::makeCurrent(Services* services) { currentServices = services; }

void EngineListeners::add(EngineListener* l) {
    if (l && !has(l)) listeners_.push_back(l);
}

void EngineListeners::remove(EngineListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

bool EngineListeners::has(const EngineListener* l) const {
    return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
}

}  // namespace engine
