#pragma once
// The Android back key: delivered to every keypad-enabled layer of the
// running scene, in the order they were enabled.

#include <cstddef>
#include <vector>

namespace engine {

class Layer;

class KeypadDispatcher {
public:
    void add(Layer* layer);
    void remove(Layer* layer);
    bool isRegistered(const Layer* layer) const;
    // Layers enabled during a delivery get the next key, not this one; a layer
    // removed during it is not called.
    void dispatchBackKey();
    size_t count() const { return layers_.size(); }

private:
    struct Entry {
        Layer* layer;
        unsigned long long serial;
    };
    std::vector<Entry> layers_;
    unsigned long long nextSerial_ = 1;
};

}  // namespace engine
