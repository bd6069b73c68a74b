#pragma once
// The placeholder pack the screen benchmarks play on: TIARA_ASSETS when set,
// else the pack the build generates.

#include <cstdlib>

inline const char* packDir() {
    const char* fromEnvironment = std::getenv("TIARA_ASSETS");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : TIARA_PACK_DIR;
}
