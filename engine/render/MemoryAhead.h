#pragma once
// Memory faulted in ahead, on a thread of its own, for the next large block
// the GL driver allocates on the frame thread. llvmpipe takes a texture's
// storage from malloc and clears it: on memory fresh from the system that is
// a page fault every 4 KiB (a 2048 x 2048 page with its half size: 15 to 16
// ms of the frame), on memory faulted in already a plain clear (2 to 3 ms).
// So the block is allocated on the frame thread (in its allocator's arena),
// touched on another thread, and freed into that arena just before the
// driver allocates, which then takes it.
//
// Only where the allocator can be told to keep such a block in its arena
// (glibc); elsewhere nothing is done and the driver allocates as it would.

#include <atomic>
#include <cstddef>
#include <thread>

namespace engine {

// Blocks from this size up are mapped on their own and go back to the system
// when freed (see TextureCache::keepLargeBlocksApart).
inline constexpr size_t kLargeBlockBytes = size_t(1) << 20;

class MemoryAhead {
public:
    MemoryAhead() = default;
    ~MemoryAhead();
    MemoryAhead(const MemoryAhead&) = delete;
    MemoryAhead& operator=(const MemoryAhead&) = delete;

    // Starts faulting in `bytes` for the driver's next allocation, unless a
    // block that serves it is ready or on its way. Frame thread only.
    void prepare(size_t bytes);
    // Runs `allocate`, which has the driver allocate up to `bytes`, so that
    // it takes the block faulted in ahead if there is one that serves it
    // (waited for if it is still being touched).
    template <class Allocate>
    void spend(size_t bytes, Allocate&& allocate) {
        const bool handedOver = handOver(bytes);
        allocate();
        if (handedOver) restore();
    }

    // No allocation is coming: a block made ready goes back to the system.
    void release() { letGo(); }

    // Whether blocks are faulted in ahead on this system.
    static bool supported();

private:
    bool serves(size_t bytes) const;
    // Frees the block into the arena, where the next allocation finds it;
    // false when there is none that serves `bytes` (an unfit one is let go).
    bool handOver(size_t bytes);
    void restore();
    void letGo();

    char* block_ = nullptr;
    size_t size_ = 0;
    std::thread toucher_;
    std::atomic<bool> touched_{false};
};

}  // namespace engine
