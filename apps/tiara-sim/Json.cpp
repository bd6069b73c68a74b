/*
 * Writes JSON as text, one member at a time. Each JsonObject method calls key() for the separator
 * and name, appends its value to text_ and returns the object so calls can be chained. Names and
 * strings pass through quote(), which keeps the output valid UTF-8 even when the input is not.
 */
#include "Json.h"

#include <cmath>
#include <cstdio>

namespace sim {

std::string formatNumber(double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) return "null";
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string result = text;
    const size_t dot = result.find('.');
    if (dot != std::string::npos) {
        // Drops trailing zeros, and the dot too if nothing is left behind it: "1.500" becomes
        // "1.5", "2.000" becomes "2".
        size_t end = result.size();
        while (end > dot + 1 && result[end - 1] == '0') --end;
        if (end == dot + 1) end = dot;
        result.resize(end);
    }
    // A small negative such as -0.0004 prints as "-0.000" and is trimmed to "-0".
    if (result == "-0") result = "0";
    return result;
}

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    unsigned minimum;
    unsigned codePoint;
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed 0x10FFFF, so neither
    // range is accepted.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return 0;
    return length;
}

}  // namespace

std::string quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                // Only one byte is skipped, so valid text right after a broken sequence survives:
                // E2 82 41 gives two replacement characters, then "A".
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

void JsonObject::key(std::string_view name) {
    // With at most one character in text_ there is no earlier member to separate from.
    if (text_.size() > 1) text_ += ',';
    text_ += quote(name);
    text_ += ':';
}

JsonObject& JsonObject::number(std::string_view name, double value) {
    key(name);
    text_ += formatNumber(value);
    return *this;
}

JsonObject& JsonObject::integer(std::string_view name, long long value) {
    key(name);
    // Bypasses formatNumber(), since a double cannot hold every integer above 2^53 exactly.
    text_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::boolean(std::string_view name, bool value) {
    key(name);
    text_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::string(std::string_view name, std::string_view value) {
    key(name);
    text_ += quote(value);
    return *this;
}

JsonObject& JsonObject::null(std::string_view name) {
    key(name);
    text_ += "null";
    return *this;
}

JsonObject& JsonObject::raw(std::string_view name, std::string_view json) {
    key(name);
    // Appended unquoted and unchecked, so the caller must pass one complete JSON value.
    text_ += json;
    return *this;
}

}  // namespace sim
