// The storm on every screen, bounded for the suite; scripts/storm.sh runs
// the long campaign with the same code.

#include <gtest/gtest.h>

#include "Storm.h"

namespace storm {
inline void PrintTo(const ScreenInfo& s, std::ostream* os) { *os << s.name; }
}  // namespace storm

namespace {

class StormTest : public ::testing::TestWithParam<storm::ScreenInfo> {};

TEST_P(StormTest, TheScreenStillAnswersAfterEveryStormAndItsNodeCountStaysBounded) {
    storm::Options options;
    options.assetsDir = ASSET_PACK;
    options.phases = STORM_PHASES;
    options.failureDir = STORM_FAILURES;
    const storm::Figures f = storm::runStorm(GetParam(), options);
    std::printf(
        "%s: %lld phases in %lld sessions, %lld faults, nodes %zu at the start, %zu at the end, %zu at most, "
        "%zu left after a rest\n",
        GetParam().name, f.phases, f.sessions, f.faults, f.nodesAtStartFirst, f.nodesAtEndLast, f.nodesMax,
        f.growthAfterRest);
    EXPECT_GE(f.phases, options.phases);
    for (const std::string& failure : f.failures) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, StormTest, ::testing::ValuesIn(storm::screens()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StormUsage, TheHelpGivesTheDefaultsThatArePlayed) {
    const std::string help = storm::usage();
    const storm::Options defaults;
    EXPECT_NE(help.find("--session phases (default " + std::to_string(defaults.phasesPerSession) + ")"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("(default " + std::to_string(storm::kCampaignPhases) + ")"), std::string::npos) << help;
}

// A session is its script: played again from the same seed it is the same
// line for line, so a written failure replays what happened.
TEST(StormSession, TheSameSeedPlaysTheSameScript) {
    const storm::ScreenInfo& pool = *storm::findScreen("pool");
    const storm::Session a = storm::playSession(pool, 7, 200, ASSET_PACK);
    const storm::Session b = storm::playSession(pool, 7, 200, ASSET_PACK);
    EXPECT_EQ(a.script, b.script);
    EXPECT_EQ(a.fault, "");
    EXPECT_GT(a.phases, 0);
}

}  // namespace
