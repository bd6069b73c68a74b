#pragma once
// What the coverage-guided fuzz targets share: one quiet engine for the whole
// run, and a scratch directory in memory where the machine has one.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/Engine.h"
#include "core/Random.h"
#include "storage/ScratchDirectory.h"

namespace fuzz_target {

// A directory of this process's own, removed when the process ends. It is
// kept on the heap and removed by an exit handler: the statics may be gone
// by the time the fuzzer exits.
inline const std::string& scratchDir() {
    static engine::ScratchDirectory* dir = [] {
        auto* made = new engine::ScratchDirectory("tiara-libfuzzer", engine::ScratchDirectory::Place::Memory);
        if (!made->isMade()) std::abort();
        std::atexit([] { delete dir; });
        return made;
    }();
    static const std::string* path = new std::string(dir->path() + "/");
    return *path;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
}

// The engine the readers log through, with the scratch directory on its search path.
inline engine::Engine& quietEngine() {
    static engine::Engine* engine = [] {
        auto* e = new engine::Engine();  // lives as long as the process
        e->setLogToStderr(false);
        e->audio().setBackend(std::make_unique<engine::NullAudioBackend>());
        e->files().setSearchPaths({scratchDir()});
        e->files().setWritablePath(scratchDir() + "writable");
        engine::seedRandom(1);
        return e;
    }();
    return *engine;
}

// A failed invariant is a finding: libFuzzer keeps the input that caused it.
#define FUZZ_CHECK(condition)                                                                        \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

}  // namespace fuzz_target
