// PNG reading through libpng's read API and its transforms; writing through
// its simplified API.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "storage/Files.h"
#include "storage/Png.h"

namespace engine {

bool hasPngSignature(const unsigned char* bytes, size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes && size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

bool pictureSizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= uint64_t(kMaxPictureSide) && height <= uint64_t(kMaxPictureSide) &&
           width * height <= kMaxPicturePixels;
}

bool readPngSizeMemory(const unsigned char* head, size_t size, int& width, int& height) {
    // The signature and the IHDR chunk are enough: 8 + 4 + 4 + 4 + 4 bytes.
    if (size < 24 || !hasPngSignature(head, size) || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const unsigned char* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    const uint32_t w = be32(head + 16), h = be32(head + 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool readPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    return readPngSizeMemory(head, sizeof head, width, height);
}

namespace {

// The bytes libpng reads from, and how far it has come.
struct MemoryReader {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void readFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at) png_error(png, "read beyond end of data");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

// libpng's own messages go nowhere: a file it cannot read is logged by the
// texture cache by name, and a warning (an ancillary chunk's bad CRC, say)
// changes nothing that is drawn.
void stopReading(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// What a decode produces, held by the caller so that nothing in the function
// that sets the jump point needs destroying when libpng jumps back to it.
struct DecodedPicture {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
};

// Pictures are drawn with the values their files store: 8-bit RGBA, samples
// below 8 bits widened, 16-bit ones scaled (not cut) to 8, a transparency key
// turned into alpha, and no gamma step whatever gAMA, sRGB, iCCP or cHRM say.
// Only plain values live across setjmp here; false when libpng gave up or
// the picture is too large to show.
bool readPicture(png_structp png, png_infop info, DecodedPicture& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    static const png_byte kColourChunks[] = {'c', 'H', 'R', 'M', '\0', 'g', 'A', 'M', 'A', '\0',
                                             'i', 'C', 'C', 'P', '\0', 's', 'R', 'G', 'B', '\0'};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kColourChunks, 4);
    png_read_info(png, info);
    // Refuse absurd sizes before allocating (a damaged header).
    if (!pictureSizeAllowed(png_get_image_width(png, info), png_get_image_height(png, info))) return false;

    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_tRNS_to_alpha(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
        png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    out.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) out.rows[y] = out.rgba.data() + size_t(y) * size_t(width) * 4;
    png_read_image(png, out.rows.data());
    out.width = width;
    out.height = height;
    return true;
}

}  // namespace

bool decodePngMemory(const unsigned char* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!hasPngSignature(data, size)) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopReading, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{data, size, 0};
    DecodedPicture picture;
    bool read = false;
    if (info) {
        png_set_read_fn(png, &reader, readFromMemory);
        read = readPicture(png, info, picture);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read) return false;
    width = int(picture.width);
    height = int(picture.height);
    rgba = std::move(picture.rgba);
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
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgbaTopRowFirst.data(), 0, nullptr)) return false;
    std::string encoded(size, '\0');
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgbaTopRowFirst.data(), 0, nullptr)) return false;
    encoded.resize(size);
    png = std::move(encoded);
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopRowFirst) {
    std::string encoded;
    return encodePng(width, height, rgbaTopRowFirst, encoded) && FileSystem::writeFileAtomically(path, encoded);
}

}  // namespace engine
