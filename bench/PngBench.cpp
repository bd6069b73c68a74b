// What decoding a picture costs: a full-screen 1024 x 768 RGBA background, the
// kind every screen loads first.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "render/TextureCache.h"

namespace {

std::string background() {
    std::vector<uint8_t> rgba(size_t(1024) * 768 * 4);
    // Bits 24 to 29 of the product give noise of 0 to 63; i / 4096 is the row (1024 pixels of 4
    // bytes), wrapped at 256, so row 300 adds 44.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t((i * 2654435761u) >> 24 & 0x3f) + uint8_t(i / 4096);
    std::string png;
    engine::encodePng(1024, 768, rgba, png);
    return png;
}

void DecodeBackground(benchmark::State& state) {
    // Encoded once, ahead of the loop, to keep encoding out of the timing.
    const std::string png = background();
    for (auto _ : state) {
        int w = 0, h = 0;
        // A new, empty vector each pass, so no capacity carries over.
        std::vector<uint8_t> rgba;
        benchmark::DoNotOptimize(
            engine::decodePngMemory(reinterpret_cast<const unsigned char*>(png.data()), png.size(), w, h, rgba));
        benchmark::DoNotOptimize(rgba.data());
    }
    // Throughput counts decoded pixels, 3,145,728 bytes a pass, not the PNG's size.
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768 * 4);
}
BENCHMARK(DecodeBackground)->Unit(benchmark::kMillisecond);

}  // namespace
