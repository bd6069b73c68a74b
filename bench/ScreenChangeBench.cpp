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
// process, as bench/run.sh does, for a figure of that pack alone),
// textures_made (texture storage the renderer made anew), and at_peak/* with
// the line "most resident at a frame's end": where the resident memory was at
// the frame's end that held the most (the process's anonymous memory and its
// mapped files; the renderer's texture storage alive and kept; pixels being
// put together; the allocator's). SHOW_FRAMES=1 prints each frame over 16.7
// ms and how far from its request; SHOW_PAGES=1 each screen's pages and how
// full they are (2: and what is on them); SHOW_PEAK=1 the pages still on
// their way at each new high of resident memory; SHOW_CHANGES=1 where the
// memory was at the frame's end that held the most within each change;
// SHOW_MAPS=1 the mappings holding more than a mebibyte at the peak;
// SHOW_TRIM=1 (a probe that changes what it measures) how much a trim of
// the allocator gives back at each new high.

#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>

#include <time.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cctype>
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

// Where the resident memory is, at a frame's end.
struct Resident {
    double rss = 0, anonymous = 0, file = 0;  // the process's, from /proc/self/smaps_rollup
    double heapUsed = 0, heapFree = 0;        // the allocator's arenas: in use, and free but held
    double heapMapped = 0;                    // blocks malloc mapped on their own (llvmpipe's textures among them)
    double glLive = 0, glKept = 0;            // the renderer's texture storage: pages', and kept for reuse
    double pagesHeld = 0, decodedHeld = 0;    // pixels on their way to the GPU
    long frame = 0;
};

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

Resident residentNow(engine::Engine& engine, long frame) {
    constexpr double kMb = 1024 * 1024;
    Resident r;
    r.frame = frame;
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    double kb = 0;
    while (rollup >> key) {
        if (key == "Rss:" && rollup >> kb) r.rss = kb / 1024;
        if (key == "Anonymous:" && rollup >> kb) r.anonymous = kb / 1024;
        rollup.ignore(1 << 12, '\n');
    }
    r.file = r.rss - r.anonymous;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    r.heapUsed = double(heap.uordblks) / kMb;
    r.heapMapped = double(heap.hblkhd) / kMb;
    r.heapFree = double(heap.fordblks) / kMb;
#endif
    const engine::Renderer::TextureBytes gl = engine.renderer().textureBytes();
    r.glLive = double(gl.live) / kMb;
    r.glKept = double(gl.kept) / kMb;
    const engine::TextureCache::PixelsHeld held = engine::TextureCache::pixelsHeld();
    r.pagesHeld = double(held.pages) / kMb;
    r.decodedHeld = double(held.decoded) / kMb;
    return r;
}

// GL texture bytes of the pages on the GPU.
double glMegabytes(engine::TextureCache& cache) {
    double bytes = 0;
    for (const auto& page : cache.pages())
        if (page->glName) bytes += double(page->width) * page->height * 4;
    return bytes / (1024 * 1024);
}

// Each page on the GPU: its sides, and how much of it its pictures take.
void showPages(const std::string& screen, engine::TextureCache& cache) {
    std::printf("%s:", screen.c_str());
    for (const auto& page : cache.pages()) {
        if (!page->glName) continue;
        double used = 0;
        for (const engine::Texture* t : page->members) used += double(t->roomWidth) * t->roomHeight;
        std::printf(" %dx%d %.0f%%", page->width, page->height,
                    page->single ? 100.0 : 100 * used / (double(page->width) * page->height));
        if (std::getenv("SHOW_PAGES")[0] == '2')
            for (const engine::Texture* t : page->members)
                std::printf("\n    %s %dx%d at %d,%d", t->name.c_str(), t->width, t->height, t->x, t->y);
    }
    std::printf("\n");
}

// Where the resident memory was at a frame's end, on one line.
void printMakeUp(const std::string& what, const Resident& r, long fromRequest, const std::string& of = "its") {
    std::printf(
        "%s %.0f MB at frame %+ld from %s%s request: anonymous %.0f "
        "(GL pages %.0f, GL kept for reuse %.0f, pages being put together %.0f, decoded pictures %.0f, "
        "heap in use %.0f, heap free %.0f, malloc's own mappings %.0f), files mapped %.0f\n",
        what.c_str(), r.rss, fromRequest, of.c_str(), of == "its" ? "" : "'s", r.anonymous, r.glLive, r.glKept,
        r.pagesHeld, r.decodedHeld, r.heapUsed, r.heapFree, r.heapMapped, r.file);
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
    long waits = 0, texturesMade = 0;
    double glPeak = 0;
    Resident peak;
    const bool showChanges = std::getenv("SHOW_CHANGES") != nullptr;
    std::string peakMaps;
    std::vector<Resident> everyFrame;  // the resident memory at each frame's end
    for (auto _ : state) {
        std::FILE* sink = std::fopen("/dev/null", "w");
        sim::TraceWriter trace(sink);
        long frame = 0;
        Changes heard(frame);
        bool started = false;
        double last = 0;
        frameMs.clear();
        everyFrame.clear();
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
            // The GPU's own work is waited for outside the frame's time, and
            // the memory is looked at there too.
            glFinish();
            const double rss = residentMb();
            if (rss > peak.rss) {
                peak = residentNow(engine, frame);
#if defined(__GLIBC__)
                if (std::getenv("SHOW_TRIM")) {
                    // How much of it the allocator holds free and could give back (a probe: it gives it back).
                    const double before = residentMb();
                    malloc_trim(0);
                    std::printf("peak %.0f at frame %ld: %.1f MB given back by a trim\n", before, frame,
                                before - residentMb());
                }
#endif
                if (std::getenv("SHOW_MAPS")) {
                    // Every mapping holding more than a mebibyte, for a closer look.
                    std::ifstream smaps("/proc/self/smaps");
                    std::string line, head;
                    peakMaps.clear();
                    while (std::getline(smaps, line)) {
                        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                            line.find('-') < 16) {
                            head = line;
                        } else if (line.rfind("Rss:", 0) == 0) {
                            const long kb = std::atol(line.c_str() + 4);
                            if (kb > 1024) peakMaps += "  " + std::to_string(kb / 1024) + " MB " + head + "\n";
                        }
                    }
                }
                if (std::getenv("SHOW_PEAK")) {
                    std::printf("peak %.0f at frame %ld:", peak.rss, frame);
                    for (const auto& page : engine.textures().pages())
                        if (page->pending)
                            std::printf(" [%dx%d rows %d/%d gl %u, %zu pictures from %s]", page->width, page->height,
                                        page->rowsUploaded, page->height, page->glName, page->members.size(),
                                        page->members.empty() ? "" : page->members.front()->name.c_str());
                    std::printf("\n");
                }
            }
            if (showChanges) everyFrame.push_back(residentNow(engine, frame));
            last = threadCpuMs();
            if (!heard.list.empty() && heard.list.back().running + 3 == frame) {
                engine::Scene* running = engine.director().runningScene();
                glPerScreen[sim::screenClassOf(running)] = glMegabytes(engine.textures());
                if (std::getenv("SHOW_PAGES")) showPages(sim::screenClassOf(running), engine.textures());
            }
        };
        {
            sim::Session session(trace, options);
            for (const char* line : kTour)
                if (auto command = sim::parseLine(line).command) session.run(*command);
            waits = engine::Engine::current().textures().picturesWaitedFor();
            texturesMade = engine::Engine::current().renderer().textureBytes().made;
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
        if (showChanges) {
            const Resident* most = nullptr;
            for (long f = first; f <= last && f <= long(everyFrame.size()); ++f)
                if (!most || everyFrame[size_t(f - 1)].rss > most->rss) most = &everyFrame[size_t(f - 1)];
            if (most) printMakeUp(c.name + " most", *most, most->frame - c.requested);
        }
        state.counters["longest_ms/" + c.name] = c.longest;
        state.counters["over_16ms/" + c.name] = c.over;
        std::printf("%-40s longest %6.1f ms, %d frames over 16.7 ms\n", c.name.c_str(), c.longest, c.over);
    }
    for (const auto& [screen, mb] : glPerScreen) state.counters["gl_mb/" + screen] = mb;
    state.counters["waits"] = double(waits);
    state.counters["textures_made"] = double(texturesMade);
    state.counters["gl_peak_mb"] = glPeak;
    state.counters["peak_rss_mb"] = peakResidentMb();
    // The make-up of the highest resident memory seen at a frame's end.
    std::string near = "launch";
    long from = 0;
    for (const Change& c : changes)
        if (c.requested - kBefore <= peak.frame) {
            near = c.name;
            from = peak.frame - c.requested;
        }
    printMakeUp("most resident at a frame's end:", peak, from, near);
    std::printf("%s", peakMaps.c_str());
    state.counters["at_peak/rss_mb"] = peak.rss;
    state.counters["at_peak/anonymous_mb"] = peak.anonymous;
    state.counters["at_peak/files_mb"] = peak.file;
    state.counters["at_peak/gl_pages_mb"] = peak.glLive;
    state.counters["at_peak/gl_kept_mb"] = peak.glKept;
    state.counters["at_peak/assembling_mb"] = peak.pagesHeld + peak.decodedHeld;
    state.counters["at_peak/heap_free_mb"] = peak.heapFree;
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
