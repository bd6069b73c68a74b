#pragma once
// The GL ES 2 renderer. Create it with a context current (headless EGL or an
// SDL window); it draws into whatever framebuffer is bound when a frame starts,
// which is the context's own screen.

#include <memory>

#include "render/Graphics.h"

namespace engine {

class AtlasPlanner;
class TextureCache;

// Null (and one log line) when the shaders cannot be built on this context.
// It uploads the pages of the texture cache that the planner hands it (the
// engine's own, which it is to draw for).
std::unique_ptr<Renderer> makeGlesRenderer(TextureCache& textures, AtlasPlanner& atlas);

}  // namespace engine
