// The settings file: whatever it holds is read (or refused as damaged), a
// flush writes what was read, and reading that back gives the same values
// and the same file again. A key and value taken from the input go through
// the same round trip.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "storage/Files.h"
#include "storage/Settings.h"

namespace {
std::string readAll(const std::string& path) {
    std::string text;
    engine::FileSystem::readFile(path, text);
    return text;
}
bool sameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_target;
    quietEngine();
    const std::string path = scratchDir() + "settings.txt";
    writeFile(path, data, size);

    engine::FileSettings first(path);
    // A key and a value from the input's first bytes.
    const size_t keyLength = size > 0 ? data[0] % 24 : 0;
    const std::string key = size > keyLength ? std::string(reinterpret_cast<const char*>(data) + 1, keyLength) : "k";
    float value = 0;
    if (size >= keyLength + 5) std::memcpy(&value, data + 1 + keyLength, sizeof value);
    first.setFloat(key, value);
    first.setBool(key + "!", size % 2 == 1);
    FUZZ_CHECK(first.flush());
    const std::string once = readAll(path);

    engine::FileSettings second(path);
    FUZZ_CHECK(sameFloat(second.getFloat(key, -1), value));
    FUZZ_CHECK(second.getBool(key + "!", size % 2 == 0) == (size % 2 == 1));
    for (const char* known : {"Scale_Ratio", "Ad_Gravity_Bottom", "isAdColonyAdAvailable"}) {
        FUZZ_CHECK(first.has(known) == second.has(known));
        FUZZ_CHECK(sameFloat(first.getFloat(known, -2), second.getFloat(known, -2)));
        FUZZ_CHECK(first.getBool(known) == second.getBool(known));
    }
    FUZZ_CHECK(second.flush());
    FUZZ_CHECK(readAll(path) == once);
    return 0;
}
