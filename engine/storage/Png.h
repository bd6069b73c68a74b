#pragma once
// Pictures in PNG files (libpng): their size from the header, their pixels
// (RGBA, top row first), and the largest picture the game draws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The largest picture drawn: at most kMaxPictureSide pixels a side (what the
// GL ES devices the game runs on take) and kMaxPicturePixels in all (64 MiB of
// RGBA). A larger picture, or a damaged header that claims one, is refused
// before a pixel is decoded.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr uint64_t kMaxPicturePixels = 4096ull * 4096;
bool pictureSizeAllowed(uint64_t width, uint64_t height);

// PNG helpers (libpng).
// The eight bytes every PNG file starts with.
bool hasPngSignature(const unsigned char* bytes, size_t size);
bool readPngSize(const std::string& path, int& width, int& height);
bool readPngSizeMemory(const unsigned char* bytes, size_t size, int& width, int& height);
bool decodePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
bool decodePngMemory(const unsigned char* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba);
// The PNG file's bytes for an RGBA image, top row first.
bool encodePng(int width, int height, const std::vector<uint8_t>& rgbaTopRowFirst, std::string& png);
// Writes atomically (temporary file, then rename); false and nothing left behind on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopRowFirst);

}  // namespace engine
