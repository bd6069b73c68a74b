// The page has no headless GL beside its canvas: a script played in the page
// takes no shots (the simulator says so once and plays on).
#include "platform/egl/HeadlessContext.h"

#include "core/Log.h"

// The EGL handles stay unused here.
#pragma clang diagnostic ignored "-Wunused-private-field"

namespace engine {

std::unique_ptr<HeadlessContext> HeadlessContext::create(int, int) {
    log("headless GL: none in a web page");
    return nullptr;
}
HeadlessContext::~HeadlessContext() = default;
bool HeadlessContext::makeCurrent() { return false; }
void HeadlessContext::swapBuffers() {}
void HeadlessContext::resize(int width, int height) {
    width_ = width;
    height_ = height;
}
bool HeadlessContext::readPixels(std::vector<uint8_t>&) const { return false; }
bool HeadlessContext::ensureFramebuffer() { return false; }

}  // namespace engine
