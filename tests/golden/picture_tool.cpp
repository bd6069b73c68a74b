// tiara-pictures: compares screen shots with reference pictures and lays shots
// out on a contact sheet. Reads and writes PNG through libpng on its own, so it
// judges the game's pictures without sharing the game's decoder.
//
//   tiara-pictures compare REFERENCE SHOT DIFF [--tolerance N] [--max-share F]
//       A pixel differs when one of its channels differs by more than N
//       (default 8). Passes when at most the share F (default 0.001) of the
//       pixels differ; otherwise writes DIFF (differing pixels red over a faded
//       copy of the shot) and fails. Pictures of different sizes always fail.
//   tiara-pictures sheet OUT COLUMNS TILE_WIDTH PICTURE...
//       Scales every picture to TILE_WIDTH and tiles them in COLUMNS.
//   tiara-pictures pack IN OUT
//       Rewrites a picture with the strongest compression (for references).
//
// Exit status: 0 when all is well, 1 for a failed comparison, 2 for a wrong
// command line or an unreadable picture.

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // top row first
};

bool readPng(const std::string& path, Picture& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::fprintf(stderr, "tiara-pictures: cannot read %s: %s\n", path.c_str(), image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "tiara-pictures: cannot decode %s: %s\n", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Picture& picture) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "tiara-pictures: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "tiara-pictures: cannot encode %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    // A picture without see-through pixels is stored as RGB: a quarter smaller.
    bool opaque = true;
    for (size_t i = 3; i < picture.rgba.size() && opaque; i += 4) opaque = picture.rgba[i] == 255;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows are still given as RGBA
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.rgba.data() + static_cast<size_t>(y) * picture.width * 4);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

int compare(const std::string& referencePath, const std::string& shotPath, const std::string& diffPath, int tolerance,
            double maxShare) {
    Picture reference, shot;
    if (!readPng(referencePath, reference) || !readPng(shotPath, shot)) return 2;
    if (reference.width != shot.width || reference.height != shot.height) {
        std::printf("%s: the shot is %dx%d, the reference %dx%d\n", shotPath.c_str(), shot.width, shot.height,
                    reference.width, reference.height);
        return 1;
    }
    Picture diff = shot;
    long differing = 0;
    const size_t pixels = static_cast<size_t>(shot.width) * shot.height;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* a = &reference.rgba[i * 4];
        unsigned char* d = &diff.rgba[i * 4];
        bool differs = false;
        for (int k = 0; k < 4; ++k) differs |= std::abs(a[k] - d[k]) > tolerance;
        if (differs) {
            ++differing;
            d[0] = 255, d[1] = 0, d[2] = 0, d[3] = 255;
        } else {
            for (int k = 0; k < 3; ++k) d[k] = static_cast<unsigned char>(160 + d[k] / 4);
            d[3] = 255;
        }
    }
    const double share = pixels ? static_cast<double>(differing) / static_cast<double>(pixels) : 0.0;
    if (share <= maxShare) {
        std::printf("%s: %ld of %zu pixels differ (%.4f%%), within %.4f%%\n", shotPath.c_str(), differing, pixels,
                    share * 100, maxShare * 100);
        return 0;
    }
    std::printf("%s: %ld of %zu pixels differ by more than %d (%.4f%%, at most %.4f%% allowed); see %s\n",
                shotPath.c_str(), differing, pixels, tolerance, share * 100, maxShare * 100, diffPath.c_str());
    return writePng(diffPath, diff) ? 1 : 2;
}

// Box-filters `in` down (or up) to width x height.
Picture scaled(const Picture& in, int width, int height) {
    Picture out;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * in.height / height, y1 = std::max(y0 + 1, (y + 1) * in.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * in.width / width, x1 = std::max(x0 + 1, (x + 1) * in.width / width);
            long sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int k = 0; k < 4; ++k) sum[k] += in.rgba[(static_cast<size_t>(sy) * in.width + sx) * 4 + k];
            const long count = static_cast<long>(y1 - y0) * (x1 - x0);
            for (int k = 0; k < 4; ++k)
                out.rgba[(static_cast<size_t>(y) * width + x) * 4 + k] = static_cast<unsigned char>(sum[k] / count);
        }
    }
    return out;
}

int sheet(const std::string& outPath, int columns, int tileWidth, const std::vector<std::string>& paths) {
    const int gap = 6;
    std::vector<Picture> tiles;
    int tileHeight = 0;
    for (const std::string& path : paths) {
        Picture picture;
        if (!readPng(path, picture)) return 2;
        const int height = std::max(1, picture.height * tileWidth / std::max(1, picture.width));
        tiles.push_back(scaled(picture, tileWidth, height));
        tileHeight = std::max(tileHeight, height);
    }
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    Picture out;
    out.width = gap + columns * (tileWidth + gap);
    out.height = gap + rows * (tileHeight + gap);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = 70, out.rgba[i + 1] = 60, out.rgba[i + 2] = 80;
    for (size_t t = 0; t < tiles.size(); ++t) {
        const int left = gap + static_cast<int>(t % columns) * (tileWidth + gap);
        const int top = gap + static_cast<int>(t / columns) * (tileHeight + gap);
        for (int y = 0; y < tiles[t].height; ++y) {
            std::memcpy(&out.rgba[(static_cast<size_t>(top + y) * out.width + left) * 4],
                        &tiles[t].rgba[static_cast<size_t>(y) * tileWidth * 4], static_cast<size_t>(tileWidth) * 4);
        }
    }
    return writePng(outPath, out) ? 0 : 2;
}

int usage() {
    std::fprintf(stderr,
                 "usage: tiara-pictures compare REFERENCE SHOT DIFF [--tolerance N] [--max-share F]\n"
                 "       tiara-pictures sheet OUT COLUMNS TILE_WIDTH PICTURE...\n"
                 "       tiara-pictures pack IN OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    if (args[0] == "compare" && args.size() >= 4) {
        int tolerance = 8;
        double maxShare = 0.001;
        for (size_t i = 4; i < args.size(); i += 2) {
            if (i + 1 >= args.size()) return usage();
            char* end = nullptr;
            if (args[i] == "--tolerance") {
                tolerance = static_cast<int>(std::strtol(args[i + 1].c_str(), &end, 10));
            } else if (args[i] == "--max-share") {
                maxShare = std::strtod(args[i + 1].c_str(), &end);
            } else {
                return usage();
            }
            if (!end || *end || tolerance < 0 || maxShare < 0) return usage();
        }
        return compare(args[1], args[2], args[3], tolerance, maxShare);
    }
    if (args[0] == "sheet" && args.size() >= 5) {
        const int columns = std::atoi(args[2].c_str()), tileWidth = std::atoi(args[3].c_str());
        if (columns < 1 || tileWidth < 1) return usage();
        return sheet(args[1], columns, tileWidth, std::vector<std::string>(args.begin() + 4, args.end()));
    }
    if (args[0] == "pack" && args.size() == 3) {
        Picture picture;
        if (!readPng(args[1], picture)) return 2;
        return writePng(args[2], picture) ? 0 : 2;
    }
    return usage();
}
