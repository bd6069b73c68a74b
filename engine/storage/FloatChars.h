#pragma once
// Floats as the shortest text that reads back the same, and text back into
// floats, as std::to_chars and std::from_chars do. Where the C++ library has
// no floating-point to_chars (the web's), the printf family stands in and
// writes the same text.

#include <string>

namespace engine {

std::string shortestFloatText(float v);
// The whole of [first, last) as a float; false when it is not one.
bool parseFloatText(const char* first, const char* last, float& out);

// The printf-based forms, built everywhere so they can be held against the
// standard ones.
std::string printfShortestFloatText(float v);
bool strtofParseFloatText(const char* first, const char* last, float& out);

}  // namespace engine
