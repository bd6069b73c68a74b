// The particle-list loader: XML and binary property lists, embedded pictures,
// and a system made from the list running for a while.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "nodes/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_target;
    engine::Engine& e = quietEngine();

    engine::ParticleConfig config;
    const bool parsed = engine::parseParticleConfig(std::string(reinterpret_cast<const char*>(data), size), config);
    if (parsed) FUZZ_CHECK(config.maxParticles >= 0);

    writeFile(scratchDir() + "list.plist", data, size);
    e.textures().removeAll();
    auto system = engine::ParticleSystem::create("list.plist");
    FUZZ_CHECK(system->isLoaded() == parsed);
    for (int frame = 0; frame < 30; ++frame) system->update(1.0f / 60);
    FUZZ_CHECK(system->particleCount() <= size_t(std::max(0, system->config().maxParticles)));
    return 0;
}
