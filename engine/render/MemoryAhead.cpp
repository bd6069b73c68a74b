#include "render/MemoryAhead.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
// Room for the driver's alignment and padding of rows and levels.
size_t blockFor(size_t bytes) { return bytes + bytes / 32 + (size_t(64) << 10); }
#if defined(__GLIBC__)
// glibc keeps a block in its arena up to this size when told to (larger ones
// it maps on their own whatever it is told).
constexpr size_t kMostInArena = size_t(32) << 20;
constexpr size_t kPageBytes = 4096;
#endif
}  // namespace

bool MemoryAhead::supported() {
#if defined(__GLIBC__)
    return true;
#else
    return false;
#endif
}

MemoryAhead::~MemoryAhead() { letGo(); }

bool MemoryAhead::serves(size_t bytes) const { return block_ && size_ == blockFor(bytes); }

void MemoryAhead::prepare(size_t bytes) {
#if defined(__GLIBC__)
    if (bytes < kLargeBlockBytes || blockFor(bytes) > kMostInArena || serves(bytes)) return;
    letGo();
    const size_t size = blockFor(bytes);
    // Taken from the arena, not mapped on its own, so that freed it stays there.
    mallopt(M_MMAP_THRESHOLD, int(kMostInArena));
    char* block = static_cast<char*>(std::malloc(size));
    mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes));
    if (!block) return;
    block_ = block;
    size_ = size;
    touched_ = false;
    toucher_ = std::thread([this, block, size] {
        for (size_t at = 0; at < size; at += kPageBytes) static_cast<volatile char*>(block)[at] = 0;
        touched_ = true;
    });
#else
    (void)bytes;
#endif
}

bool MemoryAhead::handOver(size_t bytes) {
#if defined(__GLIBC__)
    if (!block_) return false;
    if (!serves(bytes)) {
        letGo();
        return false;
    }
    if (toucher_.joinable()) toucher_.join();  // touched by now, as a rule: it started frames ago
    // Freed into the arena and kept there (not trimmed, not unmapped) for the
    // driver's allocation, which follows at once.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, int(kMostInArena));
    std::free(block_);
    block_ = nullptr;
    size_ = 0;
    return true;
#else
    (void)bytes;
    return false;
#endif
}

void MemoryAhead::restore() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes));
    mallopt(M_TRIM_THRESHOLD, 128 << 10);  // glibc's own
#endif
}

void MemoryAhead::letGo() {
    if (toucher_.joinable()) toucher_.join();
    if (!block_) return;
    std::free(block_);
    block_ = nullptr;
    size_ = 0;
#if defined(__GLIBC__)
    malloc_trim(0);  // an arena block: back to the system
#endif
}

}  // namespace engine
