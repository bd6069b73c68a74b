// Every screen, in every state the scenario scripts lead it through
// (transitions included), is drawn in at most twelve draw calls: the
// pictures a screen shows sit together on atlas pages. Draw calls do not
// depend on time, so they are counted on every frame the scripts play.
// The same frames show that no picture is decoded (nor so uploaded) while a
// screen shows: whatever a screen can show is decoded in its preparation,
// before its first frame. The same holds with the particle lists' pictures
// embedded in the lists, as the particle tools write them.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "NodeDump.h"
#include "Runner.h"
#include "Session.h"
#include "host/Director.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"
#include "platform/egl/HeadlessContext.h"
#include "platform/gles/GlesRenderer.h"

namespace {

constexpr int kMostDrawCalls = 12;

std::vector<std::string> scenarioScripts() {
    std::vector<std::string> scripts;
    const std::filesystem::path root = std::filesystem::path(TIARA_SOURCE_DIR) / "tests" / "scenarios";
    for (const char* folder : {"", "shots", "long"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder, error))
            if (entry.path().extension() == ".sim") scripts.push_back(entry.path().string());
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// What a frame shows, named for the screen (or the two screens of a transition).
std::string shownScreen(engine::Director& director) {
    engine::Scene* running = director.runningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(running))
        return sim::screenClassOf(transition->outgoing()) + " -> " + sim::screenClassOf(transition->incoming());
    return sim::screenClassOf(running);
}

struct LateDecode {
    int count = 0;
    std::string first;  // where it was first decoded late
};

struct Worst {
    int drawCalls = 0;
    std::string where;
};

std::string base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned n = (unsigned(uint8_t(bytes[i])) << 16) |
                           (i + 1 < bytes.size() ? unsigned(uint8_t(bytes[i + 1])) << 8 : 0u) |
                           (i + 2 < bytes.size() ? unsigned(uint8_t(bytes[i + 2])) : 0u);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pack with every particle list's picture embedded in the list and its
// file left out, as the particle tools write them.
std::string packWithEmbeddedParticlePictures(const std::string& pack, const std::string& into) {
    std::filesystem::copy(pack, into, std::filesystem::copy_options::recursive);
    std::vector<std::filesystem::path> embedded;
    for (const auto& entry : std::filesystem::directory_iterator(into)) {
        if (entry.path().extension() != ".plist") continue;
        std::string list = readAll(entry.path());
        const std::string key = "<key>textureFileName</key>";
        const size_t at = list.find(key);
        const size_t open = at == std::string::npos ? at : list.find("<string>", at);
        const size_t close = open == std::string::npos ? open : list.find("</string>", open);
        if (close == std::string::npos) continue;
        const std::filesystem::path picture = std::filesystem::path(into) / list.substr(open + 8, close - open - 8);
        if (!std::filesystem::exists(picture)) continue;
        list.insert(at, "<key>textureImageData</key>\n\t<string>" + base64(readAll(picture)) + "</string>\n\t");
        std::ofstream(entry.path(), std::ios::binary) << list;
        embedded.push_back(picture);
    }
    std::error_code ignored;
    for (const auto& picture : embedded) std::filesystem::remove(picture, ignored);
    return into;
}

void everyScreenWithinTheBudget(const std::string& assets) {
    std::unique_ptr<engine::HeadlessContext> gl = engine::HeadlessContext::create(64, 48);
    if (!gl) GTEST_SKIP() << "no headless GL here (EGL surfaceless)";
    const std::vector<std::string> scripts = scenarioScripts();
    ASSERT_FALSE(scripts.empty());

    // Shot scripts write their pictures into the working directory: a scratch one.
    const std::filesystem::path home = std::filesystem::current_path();
    std::string scratch = (std::filesystem::temp_directory_path() / "tiara-draw-calls-XXXXXX").string();
    ASSERT_NE(mkdtemp(scratch.data()), nullptr);
    std::filesystem::current_path(scratch);

    std::map<std::string, Worst> worst;
    std::map<std::pair<std::string, std::string>, LateDecode> late;  // (screen, picture)
    long frames = 0;
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    for (const std::string& script : scripts) {
        engine::Renderer* ours = nullptr;
        long frame = 0;
        bool drawing = false;
        sim::TraceWriter trace(sink);
        sim::SessionOptions options;
        options.assetsDir = assets;
        const std::string name = std::filesystem::path(script).filename().string();
        options.onFrame = [&](engine::Engine& engine) {
            ++frame;
            if (!ours) {
                // Only the frames' own drawing counts: a shot decodes what it shows on its own.
                engine.textures().setDecodeWatch([&](const engine::Texture& t, bool preparing) {
                    if (preparing || !drawing) return;
                    LateDecode& l = late[{shownScreen(engine.director()), t.name}];
                    if (l.count++ == 0) l.first = name + ", frame " + std::to_string(frame);
                });
                ASSERT_TRUE(gl->makeCurrent());
                auto renderer = engine::makeGlesRenderer(engine.textures(), engine.atlas());
                ASSERT_TRUE(renderer);
                ours = renderer.get();
                engine.setRenderer(std::move(renderer));
            }
            // A shot brings its own context and renderer; frames then draw through those.
            if (&engine.renderer() == ours) gl->makeCurrent();
            engine::RenderQueue queue;
            engine.director().buildRenderQueue(queue);
            drawing = true;
            engine.renderer().drawFrame(queue, engine.director().winSize(), 64, 48);
            drawing = false;
            Worst& w = worst[shownScreen(engine.director())];
            const int calls = engine.renderer().drawCallsLastFrame();
            if (calls > w.drawCalls) w = {calls, name + ", frame " + std::to_string(frame)};
            ++frames;
        };
        sim::Session session(trace, options);
        std::ifstream in(script);
        EXPECT_EQ(sim::runScript(in, script, session, trace), 0) << script;
    }
    std::fclose(sink);
    std::filesystem::current_path(home);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);

    EXPECT_GT(frames, 1000);
    for (const auto& [screen, w] : worst) {
        std::printf("%-40s %2d draw calls at most (%s)\n", screen.c_str(), w.drawCalls, w.where.c_str());
        EXPECT_LE(w.drawCalls, kMostDrawCalls) << screen << " at " << w.where;
    }
    for (const auto& [where, l] : late) {
        const auto& [screen, picture] = where;
        std::printf("%-40s decoded %s late %d times (first: %s)\n", screen.c_str(), picture.c_str(), l.count,
                    l.first.c_str());
        ADD_FAILURE() << screen << " decoded " << picture << " while it showed (first: " << l.first << ")";
    }
    for (const char* screen :
         {"HomeScreen", "LevelSelection", "Pool_View", "BathView", "Princess_Phase3", "DancePartyView"})
        EXPECT_TRUE(worst.count(screen)) << "no script reached " << screen;
}

TEST(DrawCallBudget, EveryScreenInEveryScriptedStateTakesAtMostTwelveDrawCallsAndDecodesNothing) {
    const char* assets = std::getenv("TIARA_ASSETS");
    if (!assets) GTEST_SKIP() << "TIARA_ASSETS names no asset pack";
    everyScreenWithinTheBudget(assets);
}

TEST(DrawCallBudget, ParticlePicturesEmbeddedInTheirListsAreReadyWithTheirScreensToo) {
    const char* assets = std::getenv("TIARA_ASSETS");
    if (!assets) GTEST_SKIP() << "TIARA_ASSETS names no asset pack";
    std::string scratch = (std::filesystem::temp_directory_path() / "tiara-embedded-pack-XXXXXX").string();
    ASSERT_NE(mkdtemp(scratch.data()), nullptr);
    everyScreenWithinTheBudget(packWithEmbeddedParticlePictures(assets, scratch + "/pack"));
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

}  // namespace
