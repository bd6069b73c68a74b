#pragma once
// The half size of a page (its next mipmap level) made on the CPU, as the
// GPU's own glGenerateMipmap makes it: each pixel the mean of the 2 x 2
// pixels under it. Pages of art at scale 2 carry it, and worker threads make
// it while the page is put together, so no frame pays for it.

#include <cstddef>
#include <cstdint>

namespace engine {

// `rgba` is width x height (both even), top row first; `half` takes
// (width / 2) x (height / 2): rows [firstRow, endRow) of the half size.
void makeHalfSize(const uint8_t* rgba, int width, int height, uint8_t* half, int firstRow, int endRow);
inline void makeHalfSize(const uint8_t* rgba, int width, int height, uint8_t* half) {
    makeHalfSize(rgba, width, height, half, 0, height / 2);
}

}  // namespace engine
