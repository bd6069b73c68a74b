#include "render/HalfSize.h"

namespace engine {

void makeHalfSize(const uint8_t* rgba, int width, int height, uint8_t* half, int firstRow, int endRow) {
    const size_t rowBytes = size_t(width) * 4, halfRowBytes = size_t(width / 2) * 4;
    (void)height;
    for (int y = firstRow; y < endRow; ++y) {
        const uint8_t* top = rgba + size_t(2 * y) * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        uint8_t* out = half + size_t(y) * halfRowBytes;
        // The mean of each row's pair, rounded up, then the mean of the two
        // rows', rounded up: the order and rounding of the GPU's own filter.
        for (size_t i = 0; i < halfRowBytes; i += 4) {
            const size_t at = 2 * i;
            for (size_t c = 0; c < 4; ++c) {
                const unsigned upper = (unsigned(top[at + c]) + top[at + 4 + c] + 1) >> 1;
                const unsigned lower = (unsigned(bottom[at + c]) + bottom[at + 4 + c] + 1) >> 1;
                out[i + c] = uint8_t((upper + lower + 1) >> 1);
            }
        }
    }
}

}  // namespace engine
