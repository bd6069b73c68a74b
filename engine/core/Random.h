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

}  // namespace engine
