// Pictures: the header that gives a sprite its size, and the pixels a texture
// is decoded from. Damaged, truncated or huge files are refused with a log
// line and leave a 0 x 0 picture; nothing is read or allocated past reason.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>

#include "EngineTestFixture.h"
#include "Mutator.h"
#include "render/TextureCache.h"

using namespace engine;

namespace {

uint32_t be32(const fuzz::Bytes& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

void putBe32(fuzz::Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char((v >> (24 - 8 * i)) & 0xff);
}

// Recomputes the CRC of every whole chunk, so that damage inside a chunk gets
// past the checksum and reaches the decoder proper.
void fixChunkCrcs(fuzz::Bytes& png) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(png, at);
        if (length > png.size() - at - 12) break;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), uInt(length + 4));
        putBe32(png, at + 8 + length, uint32_t(crc));
        at += 12 + length;
    }
}

fuzz::Bytes encoded(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37);
    std::string png;
    EXPECT_TRUE(encodePng(width, height, rgba, png));
    return png;
}

// A valid picture whose header then claims another size (CRC fixed).
fuzz::Bytes claiming(uint32_t width, uint32_t height) {
    fuzz::Bytes png = encoded(4, 4);
    putBe32(png, 16, width);
    putBe32(png, 20, height);
    fixChunkCrcs(png);
    return png;
}

std::vector<fuzz::Bytes> seedCorpus() {
    std::vector<fuzz::Bytes> corpus = fuzz::filesIn(PARTICLE_FIXTURES, ".png");
    for (const char* name : {"girl_eyeball_L_02.png", "girl_eyeback_R_02.png", "P1_char1_eyeball_R.png"}) {
        const fuzz::Bytes file = fuzz::readFile(std::string(ASSET_PACK) + "/" + name);
        if (!file.empty()) corpus.push_back(file);
    }
    corpus.push_back(encoded(1, 1));
    corpus.push_back(encoded(7, 3));
    return corpus;
}

class PictureFile : public EngineTest {
protected:
    // Writes `bytes` as a picture file and asks the cache for it, as a sprite does.
    Texture* load(const fuzz::Bytes& bytes, const std::string& name = "picture.png") {
        FILE* f = std::fopen((pictureDir() + name).c_str(), "wb");
        if (!f) return nullptr;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        engine().textures().removeAll();
        Texture* t = engine().textures().get(name);
        engine().textures().decode(t);
        return t;
    }
};

// What a picture that cannot be shown must look like to the rest of the game.
void expectSane(const Texture* t) {
    ASSERT_NE(t, nullptr);
    EXPECT_GE(t->width, 0);
    EXPECT_GE(t->height, 0);
    EXPECT_LE(t->width, kMaxPictureSide);
    EXPECT_LE(t->height, kMaxPictureSide);
    if (t->decoded) {
        EXPECT_EQ(t->rgba.size(), size_t(t->width) * size_t(t->height) * 4);
    }
}

TEST_F(PictureFile, MutatedPicturesAreDecodedOrRefusedNeverMisread) {
    int decoded = 0;
    fuzz::runMutations(seedCorpus(), 6000, 0x5eed0001, [&](const fuzz::Bytes& input) {
        fuzz::Bytes png = input;
        if (png.size() & 1) fixChunkCrcs(png);  // half the mutants get past the checksums
        int w = -1, h = -1;
        std::vector<uint8_t> rgba;
        if (decodePngMemory(reinterpret_cast<const unsigned char*>(png.data()), png.size(), w, h, rgba)) {
            ++decoded;
            ASSERT_GT(w, 0) << fuzz::printable(png);
            ASSERT_GT(h, 0) << fuzz::printable(png);
            ASSERT_EQ(rgba.size(), size_t(w) * size_t(h) * 4) << fuzz::printable(png);
        }
        Texture* t = load(png);
        expectSane(t);
        if (HasFatalFailure()) return;
    });
    EXPECT_GT(decoded, 0);  // the loop did reach the decoder with good pictures
}

struct HostilePicture {
    const char* what;
    fuzz::Bytes bytes;
};

TEST_F(PictureFile, HostileHeadersGiveAnEmptyPictureAndALogLine) {
    const fuzz::Bytes good = encoded(4, 4);
    fuzz::Bytes zeroWidth = claiming(0, 4);
    const HostilePicture cases[] = {
        {"an empty file", ""},
        {"the signature alone", good.substr(0, 8)},
        {"a header cut short", good.substr(0, 23)},
        {"the header without pixels", good.substr(0, 33)},
        {"pixels cut short", good.substr(0, good.size() - 20)},
        {"a zero width", zeroWidth},
        {"100000 x 100000 pixels", claiming(100000, 100000)},
        {"a side past the largest texture", claiming(kMaxPictureSide + 1, 16)},
        {"0x7fffffff x 1 pixels", claiming(0x7fffffff, 1)},
        {"0xffffffff x 0xffffffff pixels", claiming(0xffffffff, 0xffffffff)},
        {"16384 x 16384 pixels, 1 GiB once decoded", claiming(16384, 16384)},
    };
    int number = 0;
    for (const HostilePicture& c : cases) {
        SCOPED_TRACE(c.what);
        events().clear();
        // A name of its own: a missing picture is logged once per name.
        Texture* t = load(c.bytes, "hostile" + std::to_string(++number) + ".png");
        expectSane(t);
        EXPECT_FALSE(t->decoded);
        EXPECT_FALSE(events().logLines().empty());
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        EXPECT_FALSE(
            decodePngMemory(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), w, h, rgba));
        EXPECT_TRUE(rgba.empty());
    }
}

TEST_F(PictureFile, APictureTooLargeToDrawIsLoggedAsSuchNotAsMissing) {
    events().clear();
    load(claiming(100000, 100000), "huge.png");
    const std::vector<std::string> lines = events().logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "picture huge.png is 100000 x 100000 pixels, too large to show");
    EXPECT_TRUE(engine().textures().missing().empty());
}

TEST_F(PictureFile, TheLargestAllowedSideStillLoads) {
    // A strip as long as a texture may be is a real picture, not an attack.
    Texture* t = load(encoded(kMaxPictureSide, 1));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->decoded);
    EXPECT_EQ(t->width, kMaxPictureSide);
    EXPECT_EQ(t->height, 1);
}

}  // namespace
