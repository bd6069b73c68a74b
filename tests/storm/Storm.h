#pragma once
// Touch storms: seeded random sessions played the way a child and a phone
// treat the game (several fingers at once, cancels, waits, the back key,
// background and foreground, the host's callbacks with hostile texts), aimed
// at what the screen shows. After each storm and a rest the screen must still
// answer, and the scene's node count must have stayed bounded.
//
// Every session is a tiara-sim script, line by line, so a failing one is
// written out and replays with plain tiara-sim.

#include <cstdint>
#include <string>
#include <vector>

namespace storm {

enum class Screen { Title, Chooser, Bath, Pool, Spa, Party };

struct ScreenInfo {
    Screen screen;
    const char* name;         // on the command line and in file names
    const char* screenClass;  // what the simulator calls its layer
    int activity;             // the chooser's number, 0 for the title and the chooser
};
const std::vector<ScreenInfo>& screens();
const ScreenInfo* findScreen(const std::string& name);

// More than this many nodes above the count the screen was built with is a
// leak, not play: every screen's own effects come and go within it. Once a
// storm has rested, what is left above that count must be within kRestSlack.
inline constexpr size_t kNodeSlack = 30;
inline constexpr size_t kRestSlack = 1;

struct Options {
    std::string assetsDir;
    long long phases = 1000;      // touch phases (down/move/up/cancel) to play on the screen
    int phasesPerSession = 2000;  // one session: storms on the screen, each followed by a rest and the check
    uint64_t firstSeed = 1;       // sessions use firstSeed, firstSeed + 1, ...
    std::string failureDir;       // failing sessions are written here as scripts ("" keeps them in memory)
};

struct Session {
    uint64_t seed = 0;
    std::vector<std::string> script;  // every line played, tiara-sim's language
    long long phases = 0;             // touch phases played on the screen
    size_t nodesAtStart = 0, nodesAtEnd = 0, nodesMax = 0;
    size_t growthAfterRest = 0;  // most nodes a storm left behind once it rested on the screen
    std::string fault;           // empty when the screen still answered
};

struct Figures {
    long long phases = 0;
    long long sessions = 0;
    long long faults = 0;
    size_t nodesAtStartFirst = 0, nodesAtEndLast = 0, nodesMax = 0, growthAfterRest = 0;
    std::vector<std::string> failures;  // one line each: the fault and, if written, the script's path
    uint64_t lastSeed = 0;
};

// One session on the screen with this seed.
Session playSession(const ScreenInfo& screen, uint64_t seed, int phases, const std::string& assetsDir);

// Sessions until `phases` touch phases have been played on the screen.
Figures runStorm(const ScreenInfo& screen, const Options& options);

// The session as a script that replays with plain tiara-sim.
std::string replayScript(const ScreenInfo& screen, const Session& session);

// The campaign of tiara-storm: touch phases per screen unless --phases says.
inline constexpr long long kCampaignPhases = 1000000;
// tiara-storm --help, with the defaults it plays.
std::string usage();

}  // namespace storm
