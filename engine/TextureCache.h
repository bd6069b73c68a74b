#pragma once
// Pictures by file name. The size comes from the PNG header (libpng); pixels
// are decoded when first drawn. Emptying the cache forgets pictures nobody
// shows; the ones still shown stay loaded.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    std::string path;  // empty when the file was not found
    int width = 0;
    int height = 0;
    bool decoded = false;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first, once decoded
    unsigned glName = 0;        // owned by the renderer
    int users = 0;              // sprites showing it
};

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
bool decodePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
bool decodePngMemory(const unsigned char* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba);
// The PNG file's bytes for an RGBA image, top row first.
bool encodePng(int width, int height, const std::vector<uint8_t>& rgbaTopRowFirst, std::string& png);
// Writes atomically (temporary file, then rename); false and nothing left behind on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopRowFirst);

class TextureCache {
public:
    // Never null: a missing picture gives a 0 x 0 texture, logged once.
    Texture* get(const std::string& picture);
    // For textures built in memory (embedded particle images).
    Texture* getFromMemory(const std::string& key, const unsigned char* png, size_t size);
    bool decode(Texture* t);
    // Forgets every picture nobody shows; the ones still shown stay loaded.
    void removeAll();
    size_t size() const { return textures_.size(); }
    // Decoded pixels held in memory, in bytes.
    size_t decodedBytes() const;
    // Called by the renderer's backend to free GL names of dropped textures.
    void setReleaseHook(void (*hook)(unsigned glName)) { releaseHook_ = hook; }
    // Every picture name asked for, for the missing-asset report.
    const std::vector<std::string>& requested() const { return requested_; }
    const std::vector<std::string>& missing() const { return missing_; }

private:
    std::map<std::string, std::unique_ptr<Texture>> textures_;
    std::vector<std::string> requested_;
    std::vector<std::string> missing_;
    void (*releaseHook_)(unsigned) = nullptr;
};

}  // namespace engine
