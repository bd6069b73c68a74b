// A picture drawn at scale 1 shows on screen exactly the values its file
// stores, whatever its kind: 16-bit, interlaced, low bit depths, palettes,
// transparency keys and gamma chunks included.

#include <fstream>

#include "GlTestFixture.h"
#include "PngSamples.h"
#include "nodes/Sprite.h"

using namespace engine;
using namespace render_test;
using namespace png_samples;

namespace {

class PictureValuesDrawing : public GlTest {};

TEST_F(PictureValuesDrawing, APictureAtScaleOneShowsItsStoredValues) {
    const Sample cases[] = {
        {{PNG_COLOR_TYPE_RGB, 16, false}, true, Gamma::none},  // a paint program's 16-bit export
        {{PNG_COLOR_TYPE_GRAY, 8, false}, false, Gamma::linear},
        {{PNG_COLOR_TYPE_GRAY, 16, true}, true, Gamma::display},  // key: drawn pixels show nothing
        {{PNG_COLOR_TYPE_GRAY, 2, false}, true, Gamma::linear},
        {{PNG_COLOR_TYPE_PALETTE, 4, false}, true, Gamma::srgb},
        {{PNG_COLOR_TYPE_RGB, 8, true}, false, Gamma::linear},
    };
    int number = 0;
    for (const Sample& sample : cases) {
        SCOPED_TRACE(describe(sample));
        // Opaque samples, or keyed ones where a pixel is either opaque or
        // fully transparent: what reaches the screen is then exact.
        const Made made = make(sample, 20, 15);
        const std::string name = "stored" + std::to_string(++number) + ".png";
        std::ofstream(pictureDir() + name, std::ios::binary) << made.png;

        auto root = Node::create();
        Sprite* sprite = root->addChild(Sprite::create(name));
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(3, 5);
        const Image shot = render(*root);

        int wrong = 0;
        for (int row = 0; row < made.height; ++row)
            for (int x = 0; x < made.width; ++x) {
                const uint8_t* p = &made.stored[(size_t(row) * size_t(made.width) + size_t(x)) * 4];
                const Rgba stored = p[3] == 0 ? kClear : Rgba{p[0], p[1], p[2], p[3]};
                // The picture's top row is the sprite's top edge.
                const Rgba drawn = shot.atDesign(3 + x, 5 + made.height - 1 - row);
                if (drawn != stored && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << row << ") stored " << stored << ", drawn " << drawn;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(shot.atDesign(2, 5), kClear) << "nothing beside the picture";
        EXPECT_EQ(shot.atDesign(3 + made.width, 5 + made.height - 1), kClear);
    }
}

}  // namespace
