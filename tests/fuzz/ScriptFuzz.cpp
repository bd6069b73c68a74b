// The simulator's script lines: every mutant of the scenario scripts is
// parsed, and a parsed command is either refused with a message or within the
// limits the simulator runs (times, frame sizes, finite numbers). A few mutated
// scripts are then played on the game itself, their long waits cut short.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "Mutator.h"
#include "Runner.h"
#include "Script.h"
#include "Session.h"

namespace {

std::vector<fuzz::Bytes> seedCorpus() { return fuzz::filesIn(SCENARIO_DIR, ".sim"); }

std::vector<std::string> linesOf(const fuzz::Bytes& script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void expectWithinLimits(const sim::ParsedLine& parsed, const std::string& line) {
    if (!parsed.error.empty()) {
        EXPECT_FALSE(parsed.command) << fuzz::printable(line);
        EXPECT_LT(parsed.error.size(), line.size() + 200) << "a message quotes at most the line";
        return;
    }
    if (!parsed.command) return;
    const sim::Command& c = *parsed.command;
    for (double v : {c.x1, c.y1, c.x2, c.y2, c.seconds}) ASSERT_TRUE(std::isfinite(v)) << fuzz::printable(line);
    ASSERT_GE(c.seconds, 0) << fuzz::printable(line);
    ASSERT_LE(c.seconds, sim::kMaxSeconds) << fuzz::printable(line);
    if (c.kind == sim::Command::Kind::Frame) {
        ASSERT_GE(c.width, 1);
        ASSERT_LE(c.width, sim::kMaxFrameSide);
        ASSERT_GE(c.height, 1);
        ASSERT_LE(c.height, sim::kMaxFrameSide);
    }
}

TEST(ScriptLineFuzz, MutatedLinesParseWithinLimitsOrAreRefused) {
    std::vector<fuzz::Bytes> corpus;
    for (const fuzz::Bytes& script : seedCorpus())
        for (const std::string& line : linesOf(script)) corpus.push_back(line);
    ASSERT_FALSE(corpus.empty());
    fuzz::runMutations(corpus, 20000, 0x5eed0007,
                       [&](const fuzz::Bytes& line) { expectWithinLimits(sim::parseLine(line), line); });
}

TEST(ScriptLineFuzz, HostileLinesAreRefusedOrBounded) {
    struct Case {
        const char* what;
        std::string line;
        bool refused;
    };
    const Case cases[] = {
        {"a line of a megabyte", "wait " + std::string(1u << 20, '1'), true},
        {"a megabyte of blanks", std::string(1u << 20, ' '), false},
        {"a megabyte-long host text", "host ScaleMyView " + std::string(1u << 20, '9'), false},
        {"a wait of a year", "wait 31536000", true},
        {"a negative wait", "wait -1", true},
        {"an endless drag", "drag 0 0 1 1 inf", true},
        {"a coordinate past a double", "tap 1e999 1", true},
        {"a frame of 2^32 pixels", "frame 4294967296 1", true},
        {"a seed past 64 bits", "seed 18446744073709551616", true},
        {"NUL bytes", std::string("tap 1\0 2", 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sim::ParsedLine parsed = sim::parseLine(c.line);
        EXPECT_EQ(!parsed.error.empty(), c.refused) << parsed.error;
        EXPECT_LT(parsed.error.size(), 300u) << "messages do not repeat a huge line";
        expectWithinLimits(parsed, c.line);
    }
}

// Plays mutated scripts on the game: commands that parse run, long waits and
// drags are cut to a few frames so the run stays short, shots are left out.
TEST(ScriptLineFuzz, MutatedScriptsPlayOnTheGame) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    int scripts = 0;
    fuzz::runMutations(seedCorpus(), 120, 0x5eed0008, [&](const fuzz::Bytes& script) {
        sim::TraceWriter trace(sink);
        sim::SessionOptions options;
        options.assetsDir = ASSET_PACK;
        options.drawShares = false;  // as shots are left out: drawing would start GL for every mutant
        sim::Session session(trace, options);
        for (const std::string& line : linesOf(script)) {
            sim::ParsedLine parsed = sim::parseLine(line);
            if (!parsed.command || !session.refusal(*parsed.command).empty()) continue;
            sim::Command& c = *parsed.command;
            if (c.kind == sim::Command::Kind::Shot) continue;
            c.seconds = std::min(c.seconds, 0.25);
            session.run(c);
        }
        ++scripts;
    });
    std::fclose(sink);
    EXPECT_GT(scripts, 120);
}

}  // namespace
