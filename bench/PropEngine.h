#pragma once
// An engine with one 64 x 64 picture, "prop.png", on its search path, in a
// scratch folder removed at the end, so sprites queue real quads.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Director.h"
#include "core/Engine.h"
#include "render/TextureCache.h"

class PropEngine {
public:
    PropEngine() {
        char pattern[] = "/tmp/tiara-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        dir_ = made ? made : "/tmp";
        engine_.setLogToStderr(false);
        engine::writePng(dir_ + "/prop.png", 64, 64, std::vector<uint8_t>(64 * 64 * 4, 200));
        engine_.files().addSearchPath(dir_);
    }
    ~PropEngine() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PropEngine(const PropEngine&) = delete;
    PropEngine& operator=(const PropEngine&) = delete;
    engine::Engine& engine() { return engine_; }
    engine::Director& director() { return engine_.director(); }

private:
    std::string dir_;
    engine::Engine engine_;
};
