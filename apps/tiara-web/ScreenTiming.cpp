#include "ScreenTiming.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>

#include "NodeDump.h"
#include "Runner.h"
#include "host/Director.h"

namespace web {

std::string timeScreenFrames(std::istream& script, const std::string& assetsDir, int runs) {
    std::string withoutShots;
    for (std::string line; std::getline(script, line);)
        if (line.rfind("shot", 0) != 0) withoutShots += line + '\n';

    // The browser's clock is coarse (a tenth of a millisecond or more), so a
    // screen's figure is the sum of its frames' times over its frame count:
    // the sum is exact whatever the tick, where one frame's time is not.
    using Clock = std::chrono::steady_clock;
    std::map<std::string, std::pair<double, size_t>> micros;  // total, frames
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    for (int run = 0; run < runs; ++run) {
        Clock::time_point last{};
        std::istringstream lines(withoutShots);
        sim::TraceWriter trace(nowhere);
        sim::SessionOptions options;
        options.assetsDir = assetsDir;
        options.onFrame = [&](engine::Engine& engine) {
            const Clock::time_point now = Clock::now();
            if (last != Clock::time_point{}) {
                auto& [total, frames] = micros[sim::screenClassOf(engine.director().runningScene())];
                total += std::chrono::duration<double, std::micro>(now - last).count();
                ++frames;
            }
            last = now;
        };
        sim::Session session(trace, options);
        sim::runScript(lines, "timing", session, trace);
    }
    if (nowhere) std::fclose(nowhere);

    std::ostringstream out;
    out << '{';
    bool first = true;
    for (const auto& [screen, figure] : micros) {
        char entry[160];
        std::snprintf(entry, sizeof entry, "%s\"%s\":{\"frames\":%zu,\"meanUs\":%.2f}", first ? "" : ",",
                      screen.c_str(), figure.second, figure.first / double(figure.second));
        out << entry;
        first = false;
    }
    out << '}';
    return out.str();
}

}  // namespace web
