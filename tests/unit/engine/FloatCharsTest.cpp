// The web build writes and reads floats with the printf family (its C++
// library has no floating-point to_chars); the settings file and the trace
// must read the same there as here.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "storage/FloatChars.h"

namespace {

// Holds the printf-based float routines to the standard library's to_chars and from_chars, which
// serve as the reference. Writing is compared as text, over chosen values and a repeatable random
// sample; reading is compared both in what is accepted and in the value obtained. This helper
// gives the reference text, cut at the returned pointer because to_chars writes no terminating
// zero.
std::string standardText(float v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

TEST(FloatChars, PrintfTextIsTheStandardShortestText) {
    // The values sit around the choice between plain and exponent form, where the shorter wins and
    // a tie goes to plain: 0.001 stays "0.001", but 0.0001 becomes "1e-04".
    const float table[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.3f,
                           0.2f,
                           0.5f,
                           0.75f,
                           1.0f / 3,
                           0.1f,
                           100.0f,
                           1e10f,
                           123456789.0f,
                           1e-5f,
                           1.5e-5f,
                           0.0001f,
                           0.001f,
                           16777216.0f,
                           1e7f,
                           12345.678f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           1e21f,
                           1e-21f,
                           3.4e38f,
                           9.999999e-5f};
    for (float v : table) EXPECT_EQ(engine::printfShortestFloatText(v), standardText(v)) << v;

    // A fixed seed gives the same values on each run. Random bits, unlike random numbers, spread
    // over all exponents and both signs.
    std::mt19937 random(7);
    int compared = 0;
    while (compared < 20000) {
        const uint32_t bits = random();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs are not counted, so 20000 finite values are really compared.
        if (!std::isfinite(v)) continue;
        ++compared;
        ASSERT_EQ(engine::printfShortestFloatText(v), standardText(v)) << "bits " << bits;
    }
}

TEST(FloatChars, StrtofReadsWhatFromCharsReads) {
    // Includes forms strtof takes but from_chars doesn't, such as a leading space or plus sign and
    // hexadecimal.
    const char* table[] = {"1",     "0.3", "-2.5", "1e10", "1.5e-05", "inf", "-inf", "",  " 1",  "+1",
                           "0x1p3", "1 ",  "abc",  "1e",   "1e99",    ".5",  "5.",   "-", "nan", "1.0f"};
    for (const char* text : table) {
        const char* end = text + std::strlen(text);
        float standard = -7, printf = -7;
        auto [stop, ec] = std::from_chars(text, end, standard);
        // The whole text must be used: "1.0f" parses as 1 but stops at the f, so it counts as
        // refused.
        const bool standardOk = ec == std::errc() && stop == end;
        const bool printfOk = engine::strtofParseFloatText(text, end, printf);
        EXPECT_EQ(printfOk, standardOk) << '"' << text << '"';
        // NaN is unequal to itself, so for it only acceptance is compared.
        if (standardOk && printfOk && !std::isnan(standard)) {
            EXPECT_EQ(printf, standard) << text;
        }
    }
}

}  // namespace
