#pragma once
// What the scheduler and the action manager keep alike: the frame count that
// makes "added in frame N, first advances in frame N + 1" hold, and the
// targets whose work is on hold.

#include <unordered_set>

namespace engine {

class Node;

class FrameCounter {
public:
    // The start of a frame: what is added from here on carries this frame.
    void beginFrame() {
        ++frame_;
        open_ = true;
    }
    // The tick of the current frame; a tick nobody opened a frame for opens its own.
    void beginTick() {
        if (!open_) beginFrame();
        open_ = false;
    }
    unsigned long long current() const { return frame_; }
    // Added during the frame being ticked: it waits for the next one.
    bool isFresh(unsigned long long addedIn) const { return addedIn >= frame_; }

private:
    unsigned long long frame_ = 0;
    bool open_ = false;
};

class PausedTargets {
public:
    void pause(const Node* target) { targets_.insert(target); }
    void resume(const Node* target) { targets_.erase(target); }
    bool isPaused(const Node* target) const { return targets_.count(target) != 0; }

private:
    std::unordered_set<const Node*> targets_;
};

}  // namespace engine
