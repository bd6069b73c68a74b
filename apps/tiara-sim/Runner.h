#pragma once
// Runs a script line by line: each line is read, checked and run before the
// next is read, so a script can come from a pipe, and nothing after a
// malformed line runs.

#include <istream>
#include <string>

#include "Session.h"

namespace sim {

inline constexpr int kExitMalformedScript = 2;

// Runs every command of `script` on `session`; the trace gets its exit line.
// Returns the exit status: 0, or kExitMalformedScript with a message on stderr
// naming `scriptLabel` and the line.
int runScript(std::istream& script, const std::string& scriptLabel, Session& session, TraceWriter& trace);

}  // namespace sim
