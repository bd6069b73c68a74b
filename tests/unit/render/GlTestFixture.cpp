/*
 * Gives each pixel test a fresh engine that draws through a GL ES renderer, plus a folder of small
 * pictures with known colours. The headless context is made once and shared, while the renderer
 * and the pictures are made anew in each SetUp. Tests then draw a node tree into an offscreen
 * target through render() and compare the pixels, exactly or with near(). Without a context, SetUp
 * skips the test before its body runs.
 */
#include "GlTestFixture.h"

#include <functional>

#include "render/TextureCache.h"

namespace render_test {

std::unique_ptr<engine::HeadlessContext> GlTest::context_;

::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance) {
    // Works on ints, so the bounds may pass 0 or 255 without wrapping: 255 with a tolerance of 2
    // accepts 253 to 257.
    auto close = [&](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (within " << tolerance << ")";
}

namespace {

// Calls colour once a pixel, top row first, and packs the results as four bytes each.
std::vector<uint8_t> picture(int w, int h, const std::function<Rgba(int x, int rowFromTop)>& colour) {
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            rgba.insert(rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
        }
    return rgba;
}

// Returns void because ASSERT_TRUE can only be used in such a function.
void writeColouredPicture(const std::string& dir, const std::string& name, int w, int h,
                          const std::function<Rgba(int, int)>& colour) {
    ASSERT_TRUE(engine::writePng(dir + name, w, h, picture(w, h, colour))) << name;
}

}  // namespace

void GlTest::SetUpTestSuite() {
    // One context for the whole program: each test gets its own engine and renderer on it.
    if (!context_) context_ = engine::HeadlessContext::create(64, 48);
}

// Leaves the context alive for the next suite built on this fixture.
void GlTest::TearDownTestSuite() {}

void GlTest::SetUp() {
    // Must come first: the renderer below is built on this engine's textures and atlas.
    EngineTest::SetUp();
    if (!context_)
        GTEST_SKIP() << "no headless GL here: EGL's surfaceless platform (Mesa: libegl-mesa0, libgles2, "
                        "libgl1-mesa-dri) could not give a GL ES 2 context";
    // Building the renderer makes GL calls, which need a current context.
    ASSERT_TRUE(context_->makeCurrent());
    std::unique_ptr<engine::Renderer> renderer = engine::makeGlesRenderer(engine().textures(), engine().atlas());
    ASSERT_TRUE(renderer) << "the GL ES 2 renderer could not be built";
    engine::Engine::current().setRenderer(std::move(renderer));

    const std::string dir = pictureDir();
    writeColouredPicture(dir, "red.png", 16, 8, [](int, int) { return kRed; });
    writeColouredPicture(dir, "green.png", 16, 8, [](int, int) { return kGreen; });
    writeColouredPicture(dir, "white.png", 64, 48, [](int, int) { return kWhite; });
    writeColouredPicture(dir, "half_alpha.png", 4, 4, [](int, int) { return Rgba{255, 0, 0, 128}; });
    // y counts rows from the top, so y < 4 is the upper half, though it has the larger y in design
    // units.
    writeColouredPicture(dir, "quadrants.png", 8, 8, [](int x, int y) {
        if (y < 4) return x < 4 ? kRed : kGreen;
        return x < 4 ? kBlue : kWhite;
    });
}

Image GlTest::render(const engine::Node& root, int width, int height) {
    engine::RenderTexture target(width, height);
    target.render(root);
    return {width, height, target.pixels()};
}

}  // namespace render_test
