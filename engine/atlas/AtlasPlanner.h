#pragma once
// Which pictures share an atlas page, and where. Each screen's pictures are
// planned onto pages of its own when it is asked for (or ahead, when it is
// named before), from what it draws and what its nodes said they may swap
// in; pictures the outgoing screen still draws get twins, so each screen
// draws from its own pages while a transition shows both. Pages are planned
// from the pictures' headers, without decoding a pixel, under every
// renderer (the null one too, so the simulator and the tests see the pages
// a phone uploads); the renderer is handed the pages and takes them to the GPU.

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/EngineListener.h"
#include "core/Services.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"

namespace engine {

class Node;
class Renderer;
class Scene;

// A screen's preparation (placing, decoding and uploading what it may show)
// runs while one of these lives.
class PreparationScope {
public:
    explicit PreparationScope(TextureCache& cache) : cache_(cache) { cache_.beginPreparation(); }
    ~PreparationScope() { cache_.endPreparation(); }
    PreparationScope(const PreparationScope&) = delete;
    PreparationScope& operator=(const PreparationScope&) = delete;

private:
    TextureCache& cache_;
};

class AtlasPlanner final : public EngineListener {
public:
    AtlasPlanner(TextureCache& cache, Stage& director) : cache_(cache), director_(director) {}
    // Where the pages planned go to be uploaded: the engine's renderer of the
    // moment. A renderer that keeps pages, taking over from one that kept
    // none, finds the running screen laid out anew, as it lays out a screen
    // it finds unprepared: what it shows together, then whatever was asked
    // for or expected since pages were last taken.
    void setRenderer(Renderer* renderer);

    // The incoming screen is built: its pictures go onto pages of their own,
    // in the order it draws them (those planned ahead onto the pages made for
    // them then). The pictures it may swap in while it shows follow, each
    // right after the picture it shows in place of; they keep their places
    // while it runs.
    void onSceneRequested(const char* kind, float duration, Scene* destination) override;

    // What a preparation would place for the screen: the pictures it draws,
    // in drawing order, then those it asked for, then those it may swap in.
    static std::vector<PlannedPicture> picturesOf(const Scene& scene, TextureCache& cache);
    // The next screen named before it is asked for: its pictures are placed
    // now, and its pages handed to the renderer to go up while frames go on.
    void prepareAhead(const std::vector<PlannedPicture>& pictures);
    // Whether a screen named ahead is worth learning: only a renderer that
    // keeps pages has them go up early. Without one the screen's pages are
    // planned when it is asked for, laid out as they would be had they been
    // planned ahead.
    bool placesAhead() const;

    // Once no transition shows, the screen that went out swaps nothing in any
    // more: its pages go, unless a picture on them still shows. True when
    // pages could go (the renderer gives their memory back).
    bool letOutgoingGo();

    // Pictures a frame shows that no screen's preparation placed (a screen
    // drawn before it was prepared, a picture swapped in late): placed now, a
    // whole screen of them together as its preparation would have, a few on
    // the pages drawn next to them. True when any was placed.
    bool placeUnplaced(const RenderQueue& queue);

    // What the latest request planned, as it planned it: the screen's pages
    // and the pictures it may swap in, each with the one it shows in place
    // of. For tests and tools, read right after the request (pages and
    // pictures may go later).
    struct Plan {
        std::vector<AtlasPage*> pages;
        std::vector<TextureCache::Expected> expected;
    };
    const Plan& latestPlan() const { return latest_; }

private:
    using Twins = std::vector<std::pair<Texture*, Texture*>>;
    std::vector<Texture*> texturesDrawnBy(const Node& root);
    std::vector<Texture*> prepareOrder(Scene* destination, Twins& twins, std::vector<Texture*>& requested);
    std::vector<TextureCache::Expected> expectedPictures(const Twins& twins);
    static void showTwins(Node& node, const Twins& twins);
    void placeFoundScreen();

    TextureCache& cache_;
    Stage& director_;
    Renderer* renderer_ = nullptr;
    RenderQueue scratch_;
    Plan latest_;
    // Names asked for and expected (each once, in the order first named)
    // while the pages planned went to no renderer, for the first one to draw.
    struct Named {
        std::vector<std::string> names;
        std::unordered_set<std::string> known;
        void add(const std::string& name) {
            if (known.insert(name).second) names.push_back(name);
        }
    };
    bool untaken_ = false;
    Named untakenRequested_, untakenExpected_;
};

}  // namespace engine
