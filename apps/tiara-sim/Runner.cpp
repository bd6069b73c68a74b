/*
 * Drives a session from a stream: each line is parsed, checked against the session's state and
 * run. Both ways out write the trace's exit line.
 */
#include "Runner.h"

#include <cstdio>

namespace sim {

int runScript(std::istream& script, const std::string& scriptLabel, Session& session, TraceWriter& trace) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        ParsedLine parsed = parseLine(line);
        std::string error = parsed.error;
        // The session is asked only about well-formed commands; blank lines reach neither check.
        if (error.empty() && parsed.command) error = session.refusal(*parsed.command);
        if (!error.empty()) {
            std::fprintf(stderr, "tiara-sim: %s, line %d: %s\n", scriptLabel.c_str(), number, error.c_str());
            trace.writeExit(kExitMalformedScript);
            return kExitMalformedScript;
        }
        if (parsed.command) session.run(*parsed.command);
    }
    trace.writeExit(0);
    return 0;
}

}  // namespace sim
