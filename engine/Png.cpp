// PNG reading and writing through libpng's simplified API.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/Files.h"
#include "engine/TextureCache.h"

namespace engine {

bool hasPngSignature(const unsigned char* bytes, size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes && size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

// The sides are tested before the product, in 64 bits, so the multiplication only happens with
// sides already known to be within the limit and cannot wrap round to a small number.
bool pictureSizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= uint64_t(kMaxPictureSide) && height <= uint64_t(kMaxPictureSide) &&
           width * height <= kMaxPicturePixels;
}

// Reads the size without decoding a pixel, so a picture can be given its place in a layout long
// before its pixels are needed. The outputs are written only on success.
bool readPngSize(const std::string& path, int& width, int& height) {
    // The signature and the IHDR chunk are enough: 8 + 4 + 4 + 4 + 4 bytes.
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (!hasPngSignature(head, sizeof head) || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const unsigned char* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    // IHDR's data starts after the signature, the chunk length and the chunk type, so the width is
    // at 16 and the height at 20, high byte first: the bytes 0, 0, 4, 0 give 1024.
    const uint32_t w = be32(head + 16), h = be32(head + 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool decodePngMemory(const unsigned char* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!data || size == 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // Must be set before PNG_IMAGE_SIZE is used: the macro computes the buffer from the format,
    // here four bytes a pixel, so 10 x 10 pixels take 400. Other kinds of PNG are converted to
    // RGBA by libpng.
    image.format = PNG_FORMAT_RGBA;
    // Refuse absurd sizes before allocating (a damaged header).
    if (!pictureSizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The caller's variables change only from here on, so a failed decode leaves them as they
    // were.
    width = int(image.width);
    height = int(image.height);
    rgba = std::move(pixels);
    return true;
}

bool decodePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::string bytes;
    if (!FileSystem::readFile(path, bytes)) return false;
    return decodePngMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width, height, rgba);
}

bool encodePng(int width, int height, const std::vector<uint8_t>& rgbaTopRowFirst, std::string& png) {
    if (width <= 0 || height <= 0 || rgbaTopRowFirst.size() != size_t(width) * size_t(height) * 4) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // With no buffer the first call only works out the size; the second writes into a buffer of
    // that size and reports the bytes it used.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgbaTopRowFirst.data(), 0, nullptr)) return false;
    std::string encoded(size, '\0');
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgbaTopRowFirst.data(), 0, nullptr)) return false;
    encoded.resize(size);
    png = std::move(encoded);
    return true;
}

// A failed encoding ends here, before the file at that path is touched.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopRowFirst) {
    std::string encoded;
    return encodePng(width, height, rgbaTopRowFirst, encoded) && FileSystem::writeFileAtomically(path, encoded);
}

}  // namespace engine
