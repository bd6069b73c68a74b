#pragma once
// Small PNG files of every kind a paint program may export, written in the
// test with libpng's own write API, together with the 8-bit RGBA values each
// pixel stores: what a picture must be drawn as. Samples below 8 bits are
// widened (v * 255 / (2^depth - 1)), 16-bit ones scaled (round(v * 255 / 65535)),
// a transparency key gives alpha 0 to the pixels that match it exactly, and
// gamma chunks change nothing.

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace png_samples {

enum class Gamma { none, linear, display, srgb };  // no chunk, gAMA 1.0, gAMA 0.45455, sRGB

struct Kind {
    int colourType;  // PNG_COLOR_TYPE_*
    int bitDepth;
    bool keyed;  // a tRNS chunk: grey or RGB key, or palette alpha
};

struct Sample {
    Kind kind;
    bool interlaced = false;
    Gamma gamma = Gamma::none;
};

struct Made {
    std::string png;  // the file's bytes; empty if libpng refused to write it
    int width = 0, height = 0;
    std::vector<uint8_t> stored;  // width * height * 4, top row first
};

inline const char* colourName(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY: return "grey";
        case PNG_COLOR_TYPE_RGB: return "RGB";
        case PNG_COLOR_TYPE_PALETTE: return "palette";
        case PNG_COLOR_TYPE_GRAY_ALPHA: return "grey+alpha";
        case PNG_COLOR_TYPE_RGB_ALPHA: return "RGBA";
    }
    return "?";
}

inline std::string describe(const Sample& s) {
    static const char* const gammaNames[] = {"no gamma chunk", "gAMA 1.0", "gAMA 0.45455", "sRGB"};
    return std::string(colourName(s.kind.colourType)) + " " + std::to_string(s.kind.bitDepth) + "-bit" +
           (s.kind.keyed ? " with tRNS" : "") + (s.interlaced ? ", interlaced, " : ", ") + gammaNames[int(s.gamma)];
}

// Every legal colour type and bit depth, with and without a transparency key
// where the type allows one.
inline std::vector<Kind> everyKind() {
    std::vector<Kind> kinds;
    for (bool keyed : {false, true}) {
        for (int depth : {1, 2, 4, 8, 16}) kinds.push_back({PNG_COLOR_TYPE_GRAY, depth, keyed});
        for (int depth : {8, 16}) kinds.push_back({PNG_COLOR_TYPE_RGB, depth, keyed});
        for (int depth : {1, 2, 4, 8}) kinds.push_back({PNG_COLOR_TYPE_PALETTE, depth, keyed});
    }
    for (int depth : {8, 16}) kinds.push_back({PNG_COLOR_TYPE_GRAY_ALPHA, depth, false});
    for (int depth : {8, 16}) kinds.push_back({PNG_COLOR_TYPE_RGB_ALPHA, depth, false});
    return kinds;
}

inline std::vector<Sample> everySample() {
    std::vector<Sample> samples;
    for (const Kind& kind : everyKind())
        for (bool interlaced : {false, true})
            for (Gamma gamma : {Gamma::none, Gamma::linear, Gamma::display, Gamma::srgb})
                samples.push_back({kind, interlaced, gamma});
    return samples;
}

namespace detail {

inline uint32_t mix(uint32_t x, uint32_t y, uint32_t channel) {
    uint32_t h = x * 73856093u ^ y * 19349663u ^ (channel + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

inline uint8_t to8(uint32_t v, int depth) {
    if (depth == 16) return uint8_t((v * 255 + 32767) / 65535);
    return uint8_t(v * 255 / ((1u << depth) - 1));
}

inline int channelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    }
    return 1;  // grey, palette index
}

struct Output {
    std::string bytes;
};

inline void append(png_structp png, png_bytep data, size_t length) {
    static_cast<Output*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), length);
}

inline void silentWarning(png_structp, png_const_charp) {}

// Only plain locals live across the jump: everything else is the caller's.
inline bool write(png_structp png, png_infop info, const Sample& s, int width, int height,
                  const std::vector<png_color>& palette, const std::vector<png_byte>& paletteAlpha,
                  const png_color_16* key, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), s.kind.bitDepth, s.kind.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (s.kind.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (s.kind.keyed) {
        if (s.kind.colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, key);
    }
    if (s.gamma == Gamma::linear) png_set_gAMA(png, info, 1.0);
    if (s.gamma == Gamma::display) png_set_gAMA(png, info, 0.45455);
    if (s.gamma == Gamma::srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    if (s.interlaced) png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace detail

// A width x height picture of the kind: samples spread over the whole range;
// with a key, every fifth pixel matches it and the next one misses it by one
// (in the low byte of a 16-bit sample).
inline Made make(const Sample& s, int width = 13, int height = 11) {
    using namespace detail;
    const int depth = s.kind.bitDepth;
    const uint32_t top = (1u << depth) - 1;
    const int channels = channelsOf(s.kind.colourType);
    const bool palette = s.kind.colourType == PNG_COLOR_TYPE_PALETTE;

    std::vector<png_color> colours;
    std::vector<png_byte> paletteAlpha;
    if (palette) {
        for (uint32_t i = 0; i <= top; ++i)
            colours.push_back({png_byte(mix(i, 0, 0)), png_byte(mix(i, 0, 1)), png_byte(mix(i, 0, 2))});
        // Alpha for the first half of the entries only: the rest stay opaque.
        for (uint32_t i = 0; i < (top + 2) / 2; ++i) paletteAlpha.push_back(png_byte(i * 97 + 13));
    }
    const uint32_t keyValue[3] = {top / 3, top / 2, top / 5};
    png_color_16 key{};
    if (s.kind.colourType == PNG_COLOR_TYPE_GRAY) key.gray = png_uint_16(keyValue[0]);
    key.red = png_uint_16(keyValue[0]);
    key.green = png_uint_16(keyValue[1]);
    key.blue = png_uint_16(keyValue[2]);
    const bool keyedByValue = s.kind.keyed && !palette;

    Made made;
    made.width = width;
    made.height = height;
    made.stored.resize(size_t(width) * size_t(height) * 4);
    const size_t rowBytes = (size_t(width) * size_t(channels) * size_t(depth) + 7) / 8;
    std::vector<std::vector<png_byte>> rowData(size_t(height), std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t v[4];
            for (int c = 0; c < channels; ++c) v[c] = mix(uint32_t(x), uint32_t(y), uint32_t(c)) & top;
            const int phase = (x + 2 * y) % 5;
            if (keyedByValue && phase == 0)
                for (int c = 0; c < channels; ++c) v[c] = keyValue[c];
            if (keyedByValue && phase == 1 && depth == 16)
                for (int c = 0; c < channels; ++c) v[c] = keyValue[c] ^ 1;

            for (int c = 0; c < channels; ++c) {
                png_byte* row = rowData[size_t(y)].data();
                const size_t bit = (size_t(x) * size_t(channels) + size_t(c)) * size_t(depth);
                if (depth == 16) {
                    row[bit / 8] = png_byte(v[c] >> 8);
                    row[bit / 8 + 1] = png_byte(v[c]);
                } else {
                    row[bit / 8] |= png_byte(v[c] << (8 - depth - bit % 8));
                }
            }

            uint8_t* out = &made.stored[(size_t(y) * size_t(width) + size_t(x)) * 4];
            if (palette) {
                const png_color& entry = colours[v[0]];
                out[0] = entry.red, out[1] = entry.green, out[2] = entry.blue;
                out[3] = s.kind.keyed && v[0] < paletteAlpha.size() ? paletteAlpha[v[0]] : 255;
                continue;
            }
            const bool colour = channels >= 3;
            for (int c = 0; c < 3; ++c) out[c] = to8(v[colour ? c : 0], depth);
            out[3] = channels == 2 || channels == 4 ? to8(v[channels - 1], depth) : 255;
            if (keyedByValue) {
                bool match = true;
                for (int c = 0; c < channels; ++c) match = match && v[c] == keyValue[c];
                if (match) out[3] = 0;
            }
        }
    }

    std::vector<png_bytep> rows;
    for (auto& row : rowData) rows.push_back(row.data());
    Output output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, silentWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info) {
        png_set_write_fn(png, &output, append, nullptr);
        if (write(png, info, s, width, height, colours, paletteAlpha, &key, rows.data()))
            made.png = std::move(output.bytes);
    }
    png_destroy_write_struct(&png, &info);
    return made;
}

// The first pixel that differs, as "(x, y) stored r g b a, decoded r g b a";
// empty when every pixel matches.
inline std::string firstDifference(const Made& made, const std::vector<uint8_t>& decoded) {
    if (decoded.size() != made.stored.size()) return "decoded " + std::to_string(decoded.size()) + " bytes";
    for (size_t i = 0; i < decoded.size(); i += 4) {
        if (std::equal(decoded.begin() + long(i), decoded.begin() + long(i) + 4, made.stored.begin() + long(i)))
            continue;
        auto rgba = [&](const std::vector<uint8_t>& p) {
            return std::to_string(p[i]) + " " + std::to_string(p[i + 1]) + " " + std::to_string(p[i + 2]) + " " +
                   std::to_string(p[i + 3]);
        };
        const size_t pixel = i / 4;
        return "(" + std::to_string(pixel % size_t(made.width)) + ", " + std::to_string(pixel / size_t(made.width)) +
               ") stored " + rgba(made.stored) + ", decoded " + rgba(decoded);
    }
    return "";
}

}  // namespace png_samples
