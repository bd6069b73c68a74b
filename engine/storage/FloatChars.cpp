#include "storage/FloatChars.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

#ifdef __EMSCRIPTEN__
std::string shortestFloatText(float v) { return printfShortestFloatText(v); }
bool parseFloatText(const char* first, const char* last, float& out) { return strtofParseFloatText(first, last, out); }
#else
std::string shortestFloatText(float v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

bool parseFloatText(const char* first, const char* last, float& out) {
    float value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return false;
    out = value;
    return true;
}
#endif

// The fewest significant digits that read back as v, then whichever of the
// plain and the scientific form is shorter (the plain one on a tie), as
// std::to_chars chooses.
std::string printfShortestFloatText(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char sci[48];
    for (int precision = 0; precision <= 9; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision, double(v));
        if (std::strtof(sci, nullptr) == v) break;
    }
    // sci is [-]d[.ddd]e±XX: its digits and its exponent.
    std::string text = sci;
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exponentText;

    std::string plain;
    const int count = int(digits.size());
    if (exponent < 0) {
        plain = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        // A whole number: its exact digits, as long as the shortest ones padded with zeros.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(v)));
        plain = whole;
    } else {
        plain = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    }
    const std::string& shorter = plain.size() <= scientific.size() ? plain : scientific;
    return negative ? "-" + shorter : shorter;
}

// As from_chars: no leading space, no plus sign, no hexadecimal form.
bool strtofParseFloatText(const char* first, const char* last, float& out) {
    if (first == last) return false;
    const std::string text(first, last);
    const char* body = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (!(std::isdigit((unsigned char)body[0]) || body[0] == '.' || std::isalpha((unsigned char)body[0]))) return false;
    if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || (errno == ERANGE && std::isinf(value))) return false;
    out = value;
    return true;
}

}  // namespace engine
