#pragma once
// Which EGL context is current on the calling thread: what a host's glue
// compares from frame to frame to notice a context made anew behind its back.

namespace engine {

// Null when none is current.
const void* currentEglContext();

}  // namespace engine
