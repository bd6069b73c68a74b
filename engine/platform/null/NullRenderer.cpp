/*
 * Takes the place of a GL renderer without touching any GL: frames are ignored and an off-screen
 * draw yields a zeroed buffer of the requested size.
 */
#include "render/Graphics.h"

namespace engine {

namespace {
class NullRenderer final : public Renderer {
public:
    void drawFrame(const RenderQueue&, Size, int, int) override {}
    bool drawOffscreen(const RenderQueue&, Size, int width, int height, std::vector<uint8_t>& rgba) override {
        if (width <= 0 || height <= 0) return false;
        // Widened before multiplying, so the byte count is not computed in int.
        rgba.assign(size_t(width) * size_t(height) * 4, 0);
        return true;
    }
    int drawCallsLastFrame() const override { return 0; }
    void invalidateGLState() override {}
};
}  // namespace

std::unique_ptr<Renderer> makeNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace engine
