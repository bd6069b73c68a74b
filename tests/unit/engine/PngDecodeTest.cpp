// Pictures are drawn with the values their files store: every colour type and
// bit depth, every kind of transparency key, interlaced or not, whatever
// gamma chunk the file carries.

#include <gtest/gtest.h>

#include "PngSamples.h"
#include "render/TextureCache.h"

using namespace png_samples;

namespace {

TEST(PngDecode, EveryKindOfFileDecodesToTheValuesItStores) {
    int checked = 0;
    for (const Sample& sample : everySample()) {
        SCOPED_TRACE(describe(sample));
        const Made made = make(sample);
        ASSERT_FALSE(made.png.empty()) << "libpng could not write the sample";
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(engine::decodePngMemory(reinterpret_cast<const unsigned char*>(made.png.data()), made.png.size(), w,
                                            h, rgba));
        EXPECT_EQ(w, made.width);
        EXPECT_EQ(h, made.height);
        EXPECT_EQ(firstDifference(made, rgba), "");
        ++checked;
    }
    EXPECT_EQ(checked, int(everyKind().size()) * 2 * 4);
}

TEST(PngDecode, AFileCutShortInsideItsPixelsIsRefusedAndLeavesTheOutputAlone) {
    // The failure comes while rows are being read, after every transform is set up.
    const Sample cases[] = {
        {{PNG_COLOR_TYPE_RGB, 16, false}, true, Gamma::linear},
        {{PNG_COLOR_TYPE_PALETTE, 2, true}, false, Gamma::none},
        {{PNG_COLOR_TYPE_GRAY, 1, true}, true, Gamma::display},
    };
    for (const Sample& sample : cases) {
        SCOPED_TRACE(describe(sample));
        const Made made = make(sample, 64, 64);
        ASSERT_GT(made.png.size(), 200u);
        const std::string cut = made.png.substr(0, made.png.size() / 2);
        int w = -1, h = -1;
        std::vector<uint8_t> rgba = {1, 2, 3, 4};
        EXPECT_FALSE(
            engine::decodePngMemory(reinterpret_cast<const unsigned char*>(cut.data()), cut.size(), w, h, rgba));
        EXPECT_EQ(rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
    }
}

}  // namespace
