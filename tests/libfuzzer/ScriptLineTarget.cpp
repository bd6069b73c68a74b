// The simulator's script line reader: any line is either a command within
// the limits, nothing (blank or comment), or an error, never two of them.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const sim::ParsedLine parsed = sim::parseLine(line);
    FUZZ_CHECK(!(parsed.command && !parsed.error.empty()));
    if (!parsed.command) return 0;
    const sim::Command& c = *parsed.command;
    for (double v : {c.x1, c.y1, c.x2, c.y2, c.seconds}) FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= 1e6);
    FUZZ_CHECK(c.seconds >= 0 && c.seconds <= sim::kMaxSeconds);
    FUZZ_CHECK(c.finger >= 0 && c.finger <= sim::kMaxFinger);
    if (c.kind == sim::Command::Kind::Frame)
        FUZZ_CHECK(c.width > 0 && c.height > 0 && c.width <= sim::kMaxFrameSide && c.height <= sim::kMaxFrameSide);
    FUZZ_CHECK(sim::framesFor(c.seconds) >= 0);
    return 0;
}
