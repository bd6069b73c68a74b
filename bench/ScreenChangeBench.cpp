// Every screen change of a child's tour, forward and back, drawn every frame
// headless (surfaceless EGL, GL ES 2) at 1024 x 768: the longest frame of
// each change and the frames over 16.7 ms, in CPU time of the frame thread
// (the frame step and the drawing's submission; llvmpipe rasterises on
// threads of its own, which are not counted). A change's frames run from
// 1.5 s before its request (the play button's and the chooser's waits, when
// its pictures are prepared) to 10 frames after its new screen runs.
//
//   ScreenChange/placeholder    the placeholder pack (TIARA_ASSETS overrides it)
//   ScreenChange/double         every picture at twice its size (the build's
//                               asset_pack_2x, or TIARA_ASSETS_2X; skipped
//                               when neither is there)
//
// Counters: longest_ms and over_16ms for each change (named
// from_to), waits (pictures a frame waited for, not ready when they first
// showed), gl_mb/<screen> (GL texture bytes alive once the screen runs, each
// page's own pixels; the half sizes of pages of art at scale 2 add a quarter) and
// peak_rss_mb (the process's peak resident memory: run one benchmark a
// process, as bench/run.sh does, for a figure of that pack alone).
// SHOW_FRAMES=1 prints each frame over 16.7 ms and how far from its request.

#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NodeDump.h"
#include "PackDir.h"
#include "Script.h"
#include "Session.h"
#include "TraceWriter.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"
#include "platform/egl/HeadlessContext.h"
#include "platform/gles/GlesRenderer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr double kBudgetMs = 1000.0 / 60;
constexpr long kBefore = 90, kAfter = 10;  // frames of a change around its request and its start

// The headless tour, then back out: every activity from the chooser and back,
// the chooser to the title with the back key, and the title to the chooser again.
const std::vector<const char*> kTour = {
    "wait 4", "tap 335 269", "wait 6",
    // The bath, then back to the chooser.
    "tap 512 384", "wait 3", "tap 597 279", "wait 5", "tap 51 564", "wait 0.5", "tap 206 401", "wait 1.5", "back",
    "wait 7",
    // The pool.
    "drag 800 384 300 384 0.5", "wait 0.5", "tap 512 384", "wait 4", "tap 700 300", "wait 3", "back", "wait 7",
    // The spa.
    "drag 800 384 300 384 0.5", "wait 0.5", "tap 512 384", "wait 4", "tap 804 196", "wait 2.2", "tap 804 196",
    "wait 3.3", "down 887 151", "move 700 300", "move 620 470", "up 620 470", "wait 3", "back", "wait 7",
    // The dance party.
    "drag 800 384 300 384 0.5", "wait 0.5", "tap 512 384", "wait 3", "tap 950 270", "wait 2", "back", "wait 7",
    // The chooser back to the title, and play again.
    "back", "wait 4", "tap 335 269", "wait 4"};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// GL texture bytes of the pages on the GPU.
double glMegabytes(engine::TextureCache& cache) {
    double bytes = 0;
    for (const auto& page : cache.pages())
        if (page->glName) bytes += double(page->width) * page->height * 4;
    return bytes / (1024 * 1024);
}

struct Change {
    std::string name;
    long requested = 0, running = -1;
    double longest = 0;
    int over = 0;
};

// Hears the scene changes and names them by their screens.
class Changes : public engine::EngineListener {
public:
    explicit Changes(const long& frame) : frame_(frame) {}
    void onSceneRequested(const char*, float, engine::Scene* destination) override {
        const std::string to = sim::screenClassOf(destination);
        list.push_back({from_ + "_to_" + to, frame_ + 1});
        from_ = to;
    }
    void onSceneRunning(engine::Scene*) override {
        if (!list.empty()) list.back().running = frame_ + 1;
    }
    void startFrom(engine::Scene* running) { from_ = sim::screenClassOf(running); }
    std::vector<Change> list;

private:
    const long& frame_;
    std::string from_;
};

void ScreenChange(benchmark::State& state, const char* (*pack)()) {
    const char* assets = pack();
    if (!assets) {
        state.SkipWithError("no pack of pictures at twice their size (build asset_pack_2x or set TIARA_ASSETS_2X)");
        return;
    }
    std::unique_ptr<engine::HeadlessContext> gl = engine::HeadlessContext::create(kWidth, kHeight);
    if (!gl || !gl->makeCurrent()) {
        state.SkipWithError("no headless GL (EGL surfaceless) on this machine");
        return;
    }
    std::vector<double> frameMs;
    std::map<std::string, double> glPerScreen;
    std::vector<Change> changes;
    long waits = 0;
    double glPeak = 0;
    for (auto _ : state) {
        std::FILE* sink = std::fopen("/dev/null", "w");
        sim::TraceWriter trace(sink);
        long frame = 0;
        Changes heard(frame);
        bool started = false;
        double last = 0;
        frameMs.clear();
        sim::SessionOptions options;
        options.assetsDir = assets;
        options.onFrame = [&](engine::Engine& engine) {
            if (!started) {
                started = true;
                engine.setLogToStderr(false);
                auto renderer = engine::makeGlesRenderer(engine.textures(), engine.atlas());
                if (renderer) engine.setRenderer(std::move(renderer));
                engine.addListener(&heard);
                heard.startFrom(engine.director().runningScene());
                last = threadCpuMs();
            }
            engine::RenderQueue queue;
            engine.director().buildRenderQueue(queue);
            engine.renderer().drawFrame(queue, engine.director().winSize(), kWidth, kHeight);
            const double now = threadCpuMs();
            frameMs.push_back(now - last);
            glPeak = std::max(glPeak, glMegabytes(engine.textures()));
            ++frame;
            // The GPU's own work is waited for outside the frame's time.
            glFinish();
            last = threadCpuMs();
            if (!heard.list.empty() && heard.list.back().running + 3 == frame) {
                engine::Scene* running = engine.director().runningScene();
                glPerScreen[sim::screenClassOf(running)] = glMegabytes(engine.textures());
            }
        };
        {
            sim::Session session(trace, options);
            for (const char* line : kTour)
                if (auto command = sim::parseLine(line).command) session.run(*command);
            waits = engine::Engine::current().textures().picturesWaitedFor();
            engine::Engine::current().removeListener(&heard);
            gl->makeCurrent();
            engine::Engine::current().setRenderer(engine::makeNullRenderer());
        }
        std::fclose(sink);
        changes = heard.list;
    }
    // Frame f (1-based) is frameMs[f - 1]; the first frame (launch) is left out.
    for (Change& c : changes) {
        const long first = std::max(2L, c.requested - kBefore);
        const long last = c.running < 0 ? long(frameMs.size()) : std::min(long(frameMs.size()), c.running + kAfter);
        for (long f = first; f <= last; ++f) {
            c.longest = std::max(c.longest, frameMs[size_t(f - 1)]);
            if (frameMs[size_t(f - 1)] > kBudgetMs) {
                ++c.over;
                if (std::getenv("SHOW_FRAMES"))
                    std::printf("  frame %+ld from the request: %.1f ms\n", f - c.requested, frameMs[size_t(f - 1)]);
            }
        }
        state.counters["longest_ms/" + c.name] = c.longest;
        state.counters["over_16ms/" + c.name] = c.over;
        std::printf("%-40s longest %6.1f ms, %d frames over 16.7 ms\n", c.name.c_str(), c.longest, c.over);
    }
    for (const auto& [screen, mb] : glPerScreen) state.counters["gl_mb/" + screen] = mb;
    state.counters["waits"] = double(waits);
    state.counters["gl_peak_mb"] = glPeak;
    state.counters["peak_rss_mb"] = peakResidentMb();
}

const char* placeholderPack() { return packDir(); }
const char* doublePack() {
    const char* dir = std::getenv("TIARA_ASSETS_2X");
    if (dir && *dir) return dir;
    std::ifstream generated(std::string(TIARA_PACK_2X_DIR) + "/assets-scale.txt");
    return generated ? TIARA_PACK_2X_DIR : nullptr;
}

BENCHMARK_CAPTURE(ScreenChange, placeholder, &placeholderPack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScreenChange, double, &doublePack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
