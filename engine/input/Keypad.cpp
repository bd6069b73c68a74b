/*
 * Keeps the back-key receivers in the order they were added and delivers a key by walking a copy
 * of that list, so a receiver may add or remove layers, itself included, from inside its callback.
 */
#include "input/Keypad.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::add(KeypadDelegate* layer) {
    if (!layer || isRegistered(layer)) return;
    // A new serial for each registration sets a layer removed and added again during a delivery
    // apart from its old entry.
    layers_.push_back({layer, nextSerial_++});
}

void KeypadDispatcher::remove(KeypadDelegate* layer) {
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [layer](const Entry& e) { return e.layer == layer; }),
                  layers_.end());
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* layer) const {
    return std::any_of(layers_.begin(), layers_.end(), [layer](const Entry& e) { return e.layer == layer; });
}

void KeypadDispatcher::dispatchBackKey() {
    const std::vector<Entry> snapshot = layers_;
    for (const Entry& e : snapshot) {
        // Still registered under the same serial: not removed (or destroyed) meanwhile.
        const bool live = std::any_of(layers_.begin(), layers_.end(),
                                      [&e](const Entry& x) { return x.layer == e.layer && x.serial == e.serial; });
        if (live) e.layer->keyBackClicked();
    }
}

}  // namespace engine
