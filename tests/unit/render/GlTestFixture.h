#pragma once
// Pixel tests draw small scenes headless (surfaceless EGL) and read them back.
// A machine without EGL skips them with a message saying so.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "host/Engine.h"
#include "core/Node.h"
#include "nodes/RenderTexture.h"
#include "platform/egl/HeadlessContext.h"
#include "platform/gles/GlesRenderer.h"

namespace render_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Pixels of a picture, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // (x, y) in design units of a 1:1 target: origin bottom-left, y up.
    Rgba atDesign(int x, int y) const { return atRow(x, height - 1 - y); }
    Rgba atRow(int x, int rowFromTop) const {
        if (x < 0 || x >= width || rowFromTop < 0 || rowFromTop >= height) return {-1, -1, -1, -1};
        const uint8_t* p = &rgba[(size_t(rowFromTop) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Colours within a small tolerance (blending rounds).
::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 2);

class GlTest : public EngineTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The test pictures, in pictureDir(): "red.png" 16 x 8, "green.png" 16 x 8,
    // "white.png" 64 x 48, "quadrants.png" 8 x 8 (red top-left, green top-right,
    // blue bottom-left, white bottom-right), "half_alpha.png" 4 x 4 of (255, 0, 0, 128).

    // Draws the subtree into a W x H target, one design unit a pixel.
    Image render(const engine::Node& root, int width = 64, int height = 48);

    static engine::HeadlessContext* context() { return context_.get(); }

private:
    static std::unique_ptr<engine::HeadlessContext> context_;
};

}  // namespace render_test
