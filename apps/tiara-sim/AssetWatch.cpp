/*
 * Gathers the file names of played sounds and of particle systems in two sets while the game runs,
 * and checks them against the files only when missing() is called. However often a name is asked
 * for, it is looked up and listed once.
 */
#include "AssetWatch.h"

#include <cstring>

#include "NodeDump.h"
#include "nodes/ParticleSystem.h"

namespace sim {

void AssetWatch::onMusic(const char* op, const std::string& file, bool, float) {
    if (std::strcmp(op, "play") == 0 && !file.empty()) sounds_.insert(file);
}

void AssetWatch::onEffect(const char* op, const std::string& file, bool, unsigned, float) {
    if (std::strcmp(op, "play") == 0 && !file.empty()) sounds_.insert(file);
}

void AssetWatch::lookAt(const engine::Node& root) {
    forEachNode(root, [this](const engine::Node& node) {
        if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node))
            if (!particles->file().empty()) particleLists_.insert(particles->file());
    });
}

std::vector<std::string> AssetWatch::missing(const engine::FileSystem& files,
                                             const engine::TextureCache& textures) const {
    // These names go in without a file check of their own. The set sorts all three sources
    // together and drops a name that two of them share.
    std::set<std::string> result(textures.missing().begin(), textures.missing().end());
    for (const std::string& name : sounds_)
        if (!files.exists(name)) result.insert(name);
    for (const std::string& name : particleLists_)
        if (!files.exists(name)) result.insert(name);
    return {result.begin(), result.end()};
}

}  // namespace sim
