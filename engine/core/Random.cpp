/*
 * Draws come from PCG32 or the system source, chosen on each call by one shared flag, so
 * randomFraction follows seeding too. Saving and restoring copies that flag with the generator's
 * two words, which makes a seeded sequence resume exactly.
 */
#include "core/Random.h"

#include <stdlib.h>
#ifdef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include <cstdint>

namespace engine {

namespace {
// The one random source: the system's arc4random, or PCG32 once seeded.
struct Generator {
    bool seeded = false;
    uint64_t state = 0;
    uint64_t increment = 0;
} generator;

uint32_t pcg32() {
    const uint64_t old = generator.state;
    generator.state = old * 6364136223846793005ULL + generator.increment;
    const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = uint32_t(old >> 59u);
    // The mask covers rot 0: 32 - 0 would be an undefined shift by 32, but & 31 makes it 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

#ifdef __EMSCRIPTEN__
// The web's C library has no arc4random; getentropy reads the browser's
// cryptographic random source.
uint32_t systemRandom() {
    uint32_t value = 0;
    (void)getentropy(&value, sizeof value);
    return value;
}
#else
uint32_t systemRandom() { return ::arc4random(); }
#endif
}  // namespace

uint32_t arc4random() { return generator.seeded ? pcg32() : systemRandom(); }

// A draw of UINT32_MAX gives exactly 1, so scaling by n and truncating can yield n.
double randomFraction() { return double(arc4random()) / double(UINT32_MAX); }

void seedRandom(uint64_t seed) {
    generator.seeded = true;
    generator.state = 0;
    // The low bit keeps the increment odd, which the full period needs: seed 3 gives 7.
    generator.increment = (seed << 1u) | 1u;
    pcg32();
    generator.state += seed;
    pcg32();
}

void useSystemRandom() { generator.seeded = false; }

RandomState randomState() { return {generator.seeded, generator.state, generator.increment}; }

void restoreRandom(const RandomState& saved) {
    generator.seeded = saved.seeded;
    generator.state = saved.state;
    generator.increment = saved.increment;
}

}  // namespace engine
