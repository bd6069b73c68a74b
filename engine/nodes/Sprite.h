#pragma once
// A node that shows one picture file. Its content size is the picture's own
// size from the PNG header, in design points (its pixels over its art's
// scale); a missing picture gives a 0 x 0 sprite (logged once).

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Node.h"

namespace engine {

struct Texture;

class Sprite : public Node {
public:
    Sprite();
    explicit Sprite(const std::string& picture);
    ~Sprite() override;
    static std::unique_ptr<Sprite> create(const std::string& picture);
    static std::unique_ptr<Sprite> create();  // no picture yet

    // Swaps the picture; the content size follows the new picture.
    void setPicture(const std::string& picture);
    const std::string& picture() const { return picture_; }
    Texture* texture() const { return texture_; }
    // Pictures it may swap in while its screen shows (frames, pictures picked
    // by name): named while the screen is built, they are ready with it, on
    // the page of the picture it shows now.
    void mayShow(const std::vector<std::string>& pictures) const;
    void mayShow(std::span<const char* const> pictures) const;
    void showTwin(Texture* from, Texture* to) override;

    // Mirroring, around the content's centre.
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(RenderQueue& queue, const Affine& nodeToWorld, float opacity) const override;

private:
    std::string picture_;
    Texture* texture_ = nullptr;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
