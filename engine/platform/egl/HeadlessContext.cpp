/*
 * Builds a GL ES 2 context without any surface and gives it a framebuffer object to draw into.
 * create checks each extension before the call that depends on it, then hands over to makeCurrent,
 * which binds the context first and the framebuffer second, since GL calls need a current context.
 * resize only records a size, so until the next makeCurrent readPixels still returns the old
 * framebuffer at its old size.
 */
#include "platform/egl/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Log.h"

namespace engine {
namespace {

// Matches whole names in a space-separated list. Looking for "EGL_A" in "EGL_AB EGL_A", the first
// hit is rejected because "B" follows, and the search resumes one character on. A null list, which
// eglQueryString returns on failure, counts as having no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// eglGetError reports on the latest EGL call of this thread and resets the error, so this must run
// before any further EGL call.
std::string eglErrorText() {
    char text[32];
    std::snprintf(text, sizeof text, "EGL error 0x%04x", unsigned(eglGetError()));
    return text;
}

}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height) {
    // Extensions of EGL itself, not of a display, are queried with EGL_NO_DISPLAY; they must be
    // known before a platform display is asked for.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_EXT_platform_base") ||
        !hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        log("headless GL: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        log("headless GL: eglGetPlatformDisplayEXT is missing");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    // The display stays initialised for the life of the process: terminating
    // it would take other contexts on the same display with it.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        log("headless GL: the surfaceless display cannot be initialised (%s)", eglErrorText().c_str());
        return nullptr;
    }
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
        log("headless GL: EGL_KHR_surfaceless_context is missing");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("headless GL: GL ES is not available (%s)", eglErrorText().c_str());
        return nullptr;
    }
    // The surface type is set to 0 because EGL otherwise defaults to EGL_WINDOW_BIT and would pass
    // over configurations that cannot draw to windows.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        // A context can still be made without a configuration where the display supports that, so
        // an empty match is fatal only without this extension.
        if (!hasExtension(displayExtensions, "EGL_KHR_no_config_context")) {
            log("headless GL: no GL ES 2 configuration");
            return nullptr;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log("headless GL: no GL ES 2 context (%s)", eglErrorText().c_str());
        return nullptr;
    }

    // The constructor is private, so std::make_unique cannot reach it. From here the object owns
    // the context, and the early return below destroys it.
    std::unique_ptr<HeadlessContext> result(new HeadlessContext());
    result->display_ = display;
    result->context_ = context;
    result->width_ = width > 0 ? width : 1;
    result->height_ = height > 0 ? height : 1;
    if (!result->makeCurrent()) {
        log("headless GL: the context cannot be made current (%s)", eglErrorText().c_str());
        return nullptr;
    }
    return result;
}

HeadlessContext::~HeadlessContext() {
    if (!context_) return;
    // GL deletes names in whichever context is current, so the framebuffer is destroyed by hand
    // only when that is ours. Unbinding comes before eglDestroyContext, which would otherwise put
    // off the destruction while the context stays current.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) {
        framebuffer_.destroy();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display_, static_cast<EGLContext>(context_));
}

bool HeadlessContext::makeCurrent() {
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_))) return false;
    return ensureFramebuffer();
}

void HeadlessContext::swapBuffers() {
    // Nothing is shown; finishing keeps a following read-back consistent.
    glFinish();
}

void HeadlessContext::resize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

// Needs this context current on the calling thread. The caller's framebuffer binding is put back
// afterwards, and the output is resized to fit.
bool HeadlessContext::readPixels(std::vector<uint8_t>& rgbaTopRowFirst) const {
    if (!framebuffer_.framebuffer) return false;
    const int width = framebuffer_.width, height = framebuffer_.height;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.framebuffer);
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> bottomRowFirst(rowBytes * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomRowFirst.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    rgbaTopRowFirst.resize(bottomRowFirst.size());
    // GL returns the bottom row first: at height 3, output row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgbaTopRowFirst[size_t(y) * rowBytes], &bottomRowFirst[size_t(height - 1 - y) * rowBytes],
                    rowBytes);
    return true;
}

bool HeadlessContext::ensureFramebuffer() {
    // make runs only when rebind returns false, so an accepted framebuffer is kept.
    if (framebuffer_.rebind(width_, height_) || framebuffer_.make(width_, height_)) return true;
    log("headless GL: a %d x %d framebuffer cannot be made", width_, height_);
    return false;
}

}  // namespace engine
