#include "nodes/RenderTexture.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Node.h"
#include "render/Graphics.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"
#include "storage/Files.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(size_t(width_) * size_t(height_) * 4, 0),
      services_(Services::holdCurrent()) {}

RenderTexture::~RenderTexture() {
    if (services_) services_->release();
}

void RenderTexture::render(const Node& root) {
    // One design unit is one pixel of the target: a 1024 x 768 target holds the whole window.
    RenderQueue queue;
    const Node* parent = root.parent();
    root.visit(queue, parent ? parent->nodeToWorldTransform() : Affine::identity(), 1.0f);
    Services* engine = services_ && services_->isOpen() ? services_ : nullptr;
    if (!engine ||
        !engine->renderer->drawOffscreen(queue, Size(float(width_), float(height_)), width_, height_, rgba_)) {
        log("render texture: %d x %d could not be drawn", width_, height_);
        rgba_.assign(size_t(width_) * size_t(height_) * 4, 0);  // transparent, never last frame's
    }
    rgba_.resize(size_t(width_) * size_t(height_) * 4, 0);
}

bool RenderTexture::saveToFile(const std::string& name) const {
    Services* engine = services_ && services_->isOpen() ? services_ : nullptr;
    if (!engine) return false;
    const std::string path = engine->files->writablePath() + name;
    if (!writePng(path, width_, height_, rgba_)) {
        // The name only: the writable directory differs from run to run, a trace must not.
        log("render texture: could not write %s into the writable directory", name.c_str());
        return false;
    }
    engine->listeners.notify([&](EngineListener& l) { l.onFileWritten(name, width_, height_); });
    return true;
}

}  // namespace engine
