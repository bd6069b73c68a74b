#pragma once
// How long each screen's frame update takes: a script played on the
// simulator's session (its shots left out, so only frames are timed), every
// frame's step timed and counted to the screen that ran it. The page and the
// native build run the same code, so their figures compare.

#include <istream>
#include <string>

namespace web {

// Plays the script `runs` times over. One JSON object: for each screen (by
// class) its frames and the mean microseconds of a frame's step, the frames
// that build a screen included.
std::string timeScreenFrames(std::istream& script, const std::string& assetsDir, int runs);

}  // namespace web
