// tiara-storm: the long touch-storm campaign (see scripts/storm.sh).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Storm.h"

// Plays seeded touch storms from the command line and reports through its exit status whether the
// screens held. Arguments are read as name and value pairs into one set of options, which then
// drives one of two paths. With --print, a single session is played and its script goes to stdout;
// otherwise every selected screen gets its own storm run and a line of figures. The status is 0
// only for help or a run without faults, and 1 for bad usage or a fault.
int main(int argc, char** argv) {
    const std::string usage = storm::usage();
    const char* const kUsage = usage.c_str();
    storm::Options options;
    options.phases = storm::kCampaignPhases;
    options.failureDir = "storm-failures";
    std::string screen = "all";
    long long printSeed = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") return std::fputs(kUsage, stdout), 0;
        // Help is tested first because it stands alone; any other argument in last place has no
        // value and ends in the usage text.
        if (!value) return std::fputs(kUsage, stderr), 1;
        ++i;
        if (arg == "--assets")
            options.assetsDir = value;
        else if (arg == "--screen")
            screen = value;
        else if (arg == "--phases")
            options.phases = std::atoll(value);
        else if (arg == "--session")
            options.phasesPerSession = std::atoi(value);
        else if (arg == "--seed")
            options.firstSeed = std::strtoull(value, nullptr, 10);
        else if (arg == "--out")
            options.failureDir = value;
        else if (arg == "--print")
            printSeed = std::atoll(value);
        else
            return std::fputs(kUsage, stderr), 1;
    }
    // atoll and atoi give 0 for text that is not a number, so "--phases abc" is refused here.
    if (options.assetsDir.empty() || options.phases <= 0 || options.phasesPerSession <= 0)
        return std::fputs(kUsage, stderr), 1;
    // -1 means --print was not given, which leaves seed 0 printable.
    if (printSeed >= 0) {
        // One session as a script, to read or replay.
        const storm::ScreenInfo* s = storm::findScreen(screen);
        if (!s) return std::fputs(kUsage, stderr), 1;
        const storm::Session session =
            storm::playSession(*s, uint64_t(printSeed), options.phasesPerSession, options.assetsDir);
        // The script is printed even when the session failed; only the status tells the two apart.
        std::fputs(storm::replayScript(*s, session).c_str(), stdout);
        return session.fault.empty() ? 0 : 1;
    }
    long long faults = 0;
    for (const storm::ScreenInfo& s : storm::screens()) {
        if (screen != "all" && screen != s.name) continue;
        const storm::Figures f = storm::runStorm(s, options);
        std::printf(
            "%-8s phases %lld  sessions %lld (seeds %llu-%llu)  faults %lld  nodes at start %zu, at end %zu, "
            "at most %zu, left after a rest %zu\n",
            s.name, f.phases, f.sessions, (unsigned long long)options.firstSeed, (unsigned long long)f.lastSeed,
            f.faults, f.nodesAtStartFirst, f.nodesAtEndLast, f.nodesMax, f.growthAfterRest);
        for (const std::string& failure : f.failures) std::printf("  %s\n", failure.c_str());
        // Shows each screen's figures as soon as it is done, even when stdout is a pipe or a file.
        std::fflush(stdout);
        faults += f.faults;
    }
    // An unknown name matches no screen in the loop, so faults is still 0 and would pass as
    // success without this test.
    if (screen != "all" && !storm::findScreen(screen)) return std::fputs(kUsage, stderr), 1;
    return faults == 0 ? 0 : 1;
}
