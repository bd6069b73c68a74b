#pragma once
// What the scheduler and the action manager keep alike: the frame count that
// makes "added in frame N, first advances in frame N + 1" hold.

namespace engine {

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

}  // namespace engine
