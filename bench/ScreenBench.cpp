// What the game's own screens cost, on the placeholder pack: one frame step
// of each screen reached the way a child reaches it (simulator script lines),
// and the build of each screen's scene.
//
//   frame_update/<screen>   one frame step in the steady state
//   frame_update/bath_busy, frame_update/spa_busy
//                           the busiest frames of the bath (the tub filling
//                           while the tool panel slides in) and of the spa
//                           (the shower lathering the hair mask): each
//                           iteration replays the way there outside the clock
//                           and times the busy frames; the time is per frame
//   scene_build/<screen>    the screen's scene factory, its pictures cached

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BathView.h"
#include "DancePartyView.h"
#include "HomeScreen.h"
#include "LevelSelection.h"
#include "Pool_View.h"
#include "Princess_Phase3.h"
#include "Script.h"
#include "Session.h"
#include "PackDir.h"
#include "TraceWriter.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "nodes/Layer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A simulator session with its trace thrown away.
class Play {
public:
    Play() : null_(std::fopen("/dev/null", "w")), trace_(null_), session_(trace_, options()) {}
    ~Play() {
        if (null_) std::fclose(null_);
    }
    void run(const std::vector<const char*>& lines) {
        for (const char* line : lines)
            if (auto command = sim::parseLine(line).command) session_.run(*command);
    }
    engine::Director& director() { return engine::Engine::current().director(); }

private:
    static sim::SessionOptions options() {
        sim::SessionOptions o;
        o.assetsDir = packDir();
        return o;
    }
    std::FILE* null_;
    sim::TraceWriter trace_;
    sim::Session session_;
};

using Lines = std::vector<const char*>;
const Lines kToChooser = {"wait 2", "tap 335 269", "wait 6"};
const Lines kPageOn = {"drag 800 384 300 384 0.5", "wait 0.5"};

Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The chooser paged `pages` times, the centre chosen, the activity entered and settled.
Lines toActivity(int pages) {
    Lines lines = kToChooser;
    for (int i = 0; i < pages; ++i) lines.insert(lines.end(), kPageOn.begin(), kPageOn.end());
    lines.push_back("tap 512 384");
    lines.push_back("wait 6");
    return lines;
}

struct ScreenRow {
    const char* name;
    Lines wayThere;
    std::unique_ptr<engine::Scene> (*build)();
};

const std::vector<ScreenRow>& screens() {
    static const std::vector<ScreenRow> rows = {
        {"title", {"wait 3"}, HomeScreen::scene},       {"chooser", kToChooser, LevelSelection::scene},
        {"bath", toActivity(0), BathView::scene},       {"pool", toActivity(1), Pool_View::scene},
        {"spa", toActivity(2), Princess_Phase3::scene}, {"party", toActivity(3), DancePartyView::scene},
    };
    return rows;
}

struct BusyRow {
    const char* name;
    Lines wayThere;
    int frames;  // the busy frames timed after the way there
};

const std::vector<BusyRow>& busyStates() {
    static const std::vector<BusyRow> rows = {
        // The tap opened: water rising, stream and splash, then the tool panel sliding in.
        {"bath_busy", join({toActivity(0), {"tap 597 279", "wait 2"}}), 180},
        // The tub filled, the hair mask set, the shower held on her head while the lather grows.
        {"spa_busy",
         join({toActivity(2),
               {"tap 804 196", "wait 2.5", "tap 804 196", "wait 3.5", "down 788 146", "wait 0.1", "move 700 300",
                "wait 0.1", "move 620 466", "wait 0.2", "up 620 466", "wait 9", "down 212 300", "wait 0.1",
                "move 400 400", "wait 0.1", "move 500 450", "wait 0.3"}}),
         90},
    };
    return rows;
}

void FrameUpdate(benchmark::State& state, const ScreenRow* row) {
    Play play;
    play.run(row->wayThere);
    for (auto _ : state) play.director().stepFrame(kFrame);
}

void FrameUpdateBusy(benchmark::State& state, const BusyRow* row) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto play = std::make_unique<Play>();
            play->run(row->wayThere);
            state.ResumeTiming();
            for (int i = 0; i < row->frames; ++i) play->director().stepFrame(kFrame);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["per_frame"] = benchmark::Counter(
        double(row->frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SceneBuild(benchmark::State& state, const ScreenRow* row) {
    Play play;
    play.run(row->wayThere);
    for (auto _ : state) {
        std::unique_ptr<engine::Scene> scene = row->build();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

const bool registered = [] {
    for (const ScreenRow& row : screens())
        benchmark::RegisterBenchmark((std::string("frame_update/") + row.name).c_str(), FrameUpdate, &row)
            ->Unit(benchmark::kMicrosecond);
    for (const BusyRow& row : busyStates())
        benchmark::RegisterBenchmark((std::string("frame_update/") + row.name).c_str(), FrameUpdateBusy, &row)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(20);
    for (const ScreenRow& row : screens())
        benchmark::RegisterBenchmark((std::string("scene_build/") + row.name).c_str(), SceneBuild, &row)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
