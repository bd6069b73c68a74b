// The picture reader and decoder: the header read from a file, the decode
// from memory and from the file through the texture cache.

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "render/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_target;
    engine::Engine& e = quietEngine();

    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (engine::decodePngMemory(data, size, w, h, rgba)) {
        FUZZ_CHECK(engine::pictureSizeAllowed(uint64_t(w), uint64_t(h)));
        FUZZ_CHECK(rgba.size() == size_t(w) * size_t(h) * 4);
    }

    writeFile(scratchDir() + "picture.png", data, size);
    e.textures().removeAll();
    engine::Texture* t = e.textures().get("picture.png");
    FUZZ_CHECK(t != nullptr);
    if (e.textures().decode(t)) {
        FUZZ_CHECK(t->width > 0 && t->height > 0);
        FUZZ_CHECK(t->rgba.size() == size_t(t->width) * size_t(t->height) * 4);
    }
    return 0;
}
