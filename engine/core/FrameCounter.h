#pragma once
// What the scheduler and the action manager keep alike: the frame count that
// makes "added in frame N, first advances in frame N + 1" hold, and arrays
// of what a frame's pass reads that start on a cache line, so that entries
// of a size that divides the line never straddle two.

#include <cstddef>
#include <new>

namespace engine {

template <class T>
struct LineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kLine{64};
    LineAllocator() = default;
    template <class U>
    LineAllocator(const LineAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kLine); }
    template <class U>
    bool operator==(const LineAllocator<U>&) const {
        return true;
    }
};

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

// The same rule for an array that grows only at its end between its sweeps:
// what was added during the frame being ticked is what lies past the place
// the frame began at, so the pass needs no frame number per entry.
class FreshFrom {
public:
    // The start of a frame, with the array at `size`.
    void beginFrame(size_t size) {
        from_ = size;
        open_ = true;
    }
    // The tick of the current frame (a tick nobody opened a frame for opens
    // its own): entries from the place returned on are fresh.
    size_t beginTick(size_t size) {
        if (!open_) from_ = size;
        open_ = false;
        return from_;
    }

private:
    size_t from_ = 0;
    bool open_ = false;
};

}  // namespace engine
