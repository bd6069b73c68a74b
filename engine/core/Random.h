#pragma once
// The one random source the game calls. In the product it is the C library's
// arc4random; tests and the simulator seed a deterministic generator.

#include <cstdint>

namespace engine {

uint32_t arc4random();
// One draw as a fraction in [0, 1]: the draw over the largest it can be.
double randomFraction();
// Switches to a deterministic generator with this seed.
void seedRandom(uint64_t seed);
// Back to the system's arc4random.
void useSystemRandom();

// Where the seeded generator stands, to put it back after draws that must
// leave no trace (the system's arc4random is not put back: nothing repeats it).
struct RandomState {
    bool seeded = false;
    uint64_t state = 0, increment = 0;
};
RandomState randomState();
void restoreRandom(const RandomState& saved);

}  // namespace engine
