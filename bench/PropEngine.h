#pragma once
// An engine with one 64 x 64 picture, "prop.png", on its search path, in a
// scratch folder removed at the end, so sprites queue real quads.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/Director.h"
#include "host/Engine.h"
#include "render/TextureCache.h"
#include "storage/ScratchDirectory.h"

class PropEngine {
public:
    PropEngine() {
        engine_.setLogToStderr(false);
        engine::writePng(dir_.path() + "/prop.png", 64, 64, std::vector<uint8_t>(64 * 64 * 4, 200));
        engine_.files().addSearchPath(dir_.path());
    }
    PropEngine(const PropEngine&) = delete;
    PropEngine& operator=(const PropEngine&) = delete;
    engine::Engine& engine() { return engine_; }
    engine::Director& director() { return engine_.director(); }

private:
    engine::ScratchDirectory dir_{"tiara-bench"};  // removed after the engine
    engine::Engine engine_;
};
