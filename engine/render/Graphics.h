#pragma once
// The graphics context behind the renderer: a GL ES 2 context from EGL
// (headless) or SDL (window), or none (tests that only look at node states).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "render/RenderQueue.h"

namespace engine {

struct AtlasPage;

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    virtual bool makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    // Drawable size in pixels.
    virtual Size drawableSize() const = 0;
};

// Draws render queues with GL ES 2. Needs a current context.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Clears the target and draws the queue, mapping design units to the target's pixels.
    virtual void drawFrame(const RenderQueue& queue, Size designSize, int targetWidth, int targetHeight) = 0;
    // Draws into an off-screen target and reads it back, top row first.
    virtual bool drawOffscreen(const RenderQueue& queue, Size designSize, int width, int height,
                               std::vector<uint8_t>& rgbaTopRowFirst) = 0;
    virtual int drawCallsLastFrame() const = 0;
    // After the GL context was lost and made again (the new one current):
    // forget every GL object of the old one and upload again what was on the GPU.
    virtual void invalidateGLState() = 0;
    // Whether it keeps atlas pages on a GPU (a renderer that draws nothing keeps none).
    virtual bool keepsPages() const { return false; }
    // Pages the atlas planner made for a screen (asked for, or named ahead):
    // taken to the GPU while frames go on.
    virtual void takePages(const std::vector<AtlasPage*>& pages) { (void)pages; }
    // A page was dropped: the GL texture it was on is free (for reuse or to go).
    virtual void releasePage(unsigned glName) { (void)glName; }
    // GL texture storage it holds, in bytes (each level counted): the pages'
    // (`live`) and that of textures of pages gone, kept for reuse or on their
    // way out (`kept`);
    // and how many times it had storage made (a pass of the driver over it).
    struct TextureBytes {
        size_t live = 0, kept = 0;
        long made = 0;
    };
    virtual TextureBytes textureBytes() const { return {}; }
};

// A renderer that draws nothing; off-screen targets come back transparent.
std::unique_ptr<Renderer> makeNullRenderer();

}  // namespace engine
