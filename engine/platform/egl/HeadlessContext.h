#pragma once
// A GL ES 2 context with no display and no window: Mesa's surfaceless EGL
// platform, drawing into a framebuffer object of the given size. Tests, the
// simulator and screenshots use it.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/Graphics.h"
#include "platform/gles/TextureTarget.h"

namespace engine {

class HeadlessContext : public GraphicsContext {
public:
    // Null, with one log line saying why, when the platform is not available.
    static std::unique_ptr<HeadlessContext> create(int width, int height);
    ~HeadlessContext() override;

    // Makes the context current on this thread and binds its framebuffer.
    bool makeCurrent() override;
    void swapBuffers() override;
    Size drawableSize() const override { return {float(width_), float(height_)}; }

    // The framebuffer follows (contents are lost); takes effect on makeCurrent.
    void resize(int width, int height);
    // What the last frame drew, top row first, RGBA.
    bool readPixels(std::vector<uint8_t>& rgbaTopRowFirst) const;

private:
    HeadlessContext() = default;
    bool ensureFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;  // asked for; the framebuffer follows on makeCurrent
    TextureTarget framebuffer_;
};

}  // namespace engine
