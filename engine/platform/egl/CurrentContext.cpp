/*
 * Turns EGL_NO_CONTEXT into null, so callers need no EGL headers.
 */
#include "platform/egl/CurrentContext.h"

#include <EGL/egl.h>

namespace engine {

const void* currentEglContext() { return eglGetCurrentContext() == EGL_NO_CONTEXT ? nullptr : eglGetCurrentContext(); }

}  // namespace engine
