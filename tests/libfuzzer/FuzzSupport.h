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

#include "core/Engine.h"
#include "core/Random.h"

namespace fuzz_target {

// A directory of this process's own, removed when the process ends. The
// name is kept on the heap: the exit handler runs after the statics are gone.
inline const std::string& scratchDir() {
    static const std::string* dir = [] {
        std::error_code error;
        const char* base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/tiara-libfuzzer-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        auto* made = new std::string(pattern + "/");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDir(), ignored);
        });
        return made;
    }();
    return *dir;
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
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

}  // namespace fuzz_target
