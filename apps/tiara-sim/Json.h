#pragma once
// The little JSON the trace needs: deterministic numbers, escaped strings and
// objects whose keys keep the order they were added in.

#include <string>
#include <string_view>

namespace sim {

// Up to three decimals with trailing zeros (and a trailing dot) removed, so
// the same value always prints the same: 0.3 -> "0.3", 1.0 -> "1",
// -0.0001 -> "0". Values that JSON cannot carry (NaN, infinities) print "null".
std::string formatNumber(double value);

// A JSON string literal, quotes included. Bytes that are not valid UTF-8
// become U+FFFD so every trace line stays readable JSON.
std::string quote(std::string_view text);

class JsonObject {
public:
    JsonObject& number(std::string_view key, double value);
    JsonObject& integer(std::string_view key, long long value);
    JsonObject& boolean(std::string_view key, bool value);
    JsonObject& string(std::string_view key, std::string_view value);
    JsonObject& null(std::string_view key);
    // `json` must already be one JSON value.
    JsonObject& raw(std::string_view key, std::string_view json);

    std::string str() const { return text_ + "}"; }

private:
    void key(std::string_view name);
    std::string text_ = "{";
};

}  // namespace sim
