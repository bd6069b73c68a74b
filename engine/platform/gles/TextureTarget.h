#pragma once
// A framebuffer drawing into a texture of its own: the headless context's
// screen and the renderer's off-screen target are both one.

namespace engine {

struct TextureTarget {
    unsigned framebuffer = 0;
    unsigned texture = 0;
    int width = 0, height = 0;

    // Already made at this size: bound again, true.
    bool rebind(int width, int height) const;
    // Made anew at this size (any old one deleted) and left bound; false, with
    // nothing left behind, when GL cannot complete it.
    bool make(int width, int height);
    void destroy();
};

}  // namespace engine
