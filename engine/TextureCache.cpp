#include "engine/TextureCache.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// True when the name is new to the list.
bool remember(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) != names.end()) return false;
    names.push_back(name);
    return true;
}
}  // namespace

Texture* TextureCache::get(const std::string& picture) {
    remember(requested_, picture);
    auto it = textures_.find(picture);
    if (it != textures_.end()) return it->second.get();

    auto texture = std::make_unique<Texture>();
    texture->name = picture;
    const std::string path = Engine::exists() ? Engine::current().files().fullPathFor(picture) : picture;
    int w = 0, h = 0;
    const bool readable = !path.empty() && readPngSize(path, w, h);
    if (readable && !pictureSizeAllowed(uint64_t(w), uint64_t(h))) {
        // Found, but its pixels would not fit a texture (or a damaged header
        // says so): shown as nothing, and never decoded.
        log("picture %s is %d x %d pixels, too large to show", picture.c_str(), w, h);
    } else if (readable) {
        texture->path = path;
        texture->width = w;
        texture->height = h;
    } else if (remember(missing_, picture)) {
        // Logged once per name, however often it is asked for again.
        log("missing picture: %s", picture.c_str());
    }
    Texture* raw = texture.get();
    textures_[picture] = std::move(texture);
    return raw;
}

Texture* TextureCache::getFromMemory(const std::string& key, const unsigned char* png, size_t size) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    auto texture = std::make_unique<Texture>();
    texture->name = key;
    if (decodePngMemory(png, size, texture->width, texture->height, texture->rgba)) {
        texture->decoded = true;
    } else {
        log("unreadable picture data: %s", key.c_str());
        texture->width = texture->height = 0;
    }
    Texture* raw = texture.get();
    textures_[key] = std::move(texture);
    return raw;
}

bool TextureCache::decode(Texture* t) {
    if (!t) return false;
    if (t->decoded) return true;
    if (t->path.empty()) return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!decodePng(t->path, w, h, rgba)) {
        log("unreadable picture: %s", t->name.c_str());
        t->path.clear();  // not tried again
        return false;
    }
    t->width = w;
    t->height = h;
    t->rgba = std::move(rgba);
    t->decoded = true;
    return true;
}

size_t TextureCache::decodedBytes() const {
    size_t bytes = 0;
    for (const auto& entry : textures_) bytes += entry.second->rgba.size();
    return bytes;
}

void TextureCache::removeAll() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->users > 0) {
            ++it;
            continue;
        }
        if (releaseHook_ && it->second->glName) releaseHook_(it->second->glName);
        it = textures_.erase(it);
    }
}

}  // namespace engine
