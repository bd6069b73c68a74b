#pragma once
// An off-screen target of W x H pixels that a node tree is drawn into, and
// saved as a PNG (alpha included, image orientation) into the writable
// directory: the renderer and the files of the engine current when it is made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
struct Services;

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    static std::unique_ptr<RenderTexture> create(int width, int height) {
        return std::make_unique<RenderTexture>(width, height);
    }

    // Draws the subtree with its world transform, as the frame would show it.
    void render(const Node& root);
    // Replaces an existing file atomically; a failed write is logged, leaves no
    // partial file, and returns false.
    bool saveToFile(const std::string& name) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }  // top row first

private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
    Services* services_;
};

}  // namespace engine
