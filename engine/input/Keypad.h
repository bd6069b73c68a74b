#pragma once
// The Android back key: delivered to every keypad-enabled layer of the
// running scene, in the order they were enabled (layers register as they
// enter the running scene).

#include <cstddef>
#include <vector>

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
};

class KeypadDispatcher {
public:
    void add(KeypadDelegate* layer);
    void remove(KeypadDelegate* layer);
    bool isRegistered(const KeypadDelegate* layer) const;
    // Layers enabled during a delivery get the next key, not this one; a layer
    // removed during it is not called.
    void dispatchBackKey();
    size_t count() const { return layers_.size(); }

private:
    struct Entry {
        KeypadDelegate* layer;
        unsigned long long serial;
    };
    std::vector<Entry> layers_;
    unsigned long long nextSerial_ = 1;
};

}  // namespace engine
