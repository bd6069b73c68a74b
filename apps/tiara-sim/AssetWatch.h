#pragma once
// Remembers every asset the game asked for, to list the ones the asset
// directory lacks: pictures from the texture cache, sounds from the audio
// events, particle lists from the particle systems found in the scene tree.

#include <set>
#include <string>
#include <vector>

#include "host/Engine.h"

namespace sim {

class AssetWatch : public engine::EngineListener {
public:
    void onMusic(const char* op, const std::string& file, bool loop, float value) override;
    void onEffect(const char* op, const std::string& file, bool loop, unsigned id, float value) override;
    // Looks for particle systems below `root` (call it after every frame).
    void lookAt(const engine::Node& root);

    // Sorted names the game asked for that `files` cannot find.
    std::vector<std::string> missing(const engine::FileSystem& files, const engine::TextureCache& textures) const;

private:
    std::set<std::string> sounds_;
    std::set<std::string> particleLists_;
};

}  // namespace sim
