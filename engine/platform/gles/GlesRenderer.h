#pragma once
// The GL ES 2 renderer. Create it with a context current (headless EGL or an
// SDL window); it draws into whatever framebuffer is bound when a frame starts,
// which is the context's own screen.

#include <memory>

#include "render/Graphics.h"

namespace engine {

// Null (and one log line) when the shaders cannot be built on this context.
std::unique_ptr<Renderer> makeGlesRenderer();

}  // namespace engine
