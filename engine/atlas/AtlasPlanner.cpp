#include "atlas/AtlasPlanner.h"

#include <algorithm>

#include "core/Node.h"
#include "nodes/Layer.h"
#include "render/Graphics.h"

namespace engine {
namespace {
// A screen placed late, all at once (drawn before it was prepared): its
// pictures go onto pages together; a few late pictures join pages there are.
constexpr size_t kPlaceTogetherFrom = 8;
}  // namespace

void AtlasPlanner::onSceneRequested(const char*, float, Scene* destination) {
    if (!destination) return;
    // A renderer that draws frames lets the screen gone out go at its next
    // frame; without one it goes when the next screen is asked for.
    if (!placesAhead()) letOutgoingGo();
    PreparationScope preparing(cache_);
    Twins twins;
    std::vector<Texture*> requested;
    const std::vector<Texture*> order = prepareOrder(destination, twins, requested);
    std::vector<TextureCache::Expected> expected = expectedPictures(twins);
    // Named now: a picture replaced by its twin may go with the pages dropped below.
    std::vector<std::string> names;
    for (const Texture* t : requested) names.push_back(t->name);
    for (const TextureCache::Expected& e : expected) names.push_back(e.picture->name);
    const size_t requestedCount = requested.size();
    requested.clear();
    const std::vector<AtlasPage*> made =
        cache_.hasAhead() ? cache_.adoptAhead(order, expected) : cache_.placeTogether(order, expected);
    cache_.dropUnusedPages(made);
    cache_.pinPrepared(made);
    if (renderer_) renderer_->takePages(made);
    if (renderer_ && renderer_->keepsPages()) {
        untaken_ = false;
        untakenRequested_ = {};
        untakenExpected_ = {};
    } else {
        untaken_ = true;
        for (size_t i = 0; i < names.size(); ++i)
            (i < requestedCount ? untakenRequested_ : untakenExpected_).add(names[i]);
    }
    latest_ = {made, std::move(expected)};
}

void AtlasPlanner::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    if (untaken_ && renderer_ && renderer_->keepsPages()) placeFoundScreen();
}

// The screen a renderer that keeps pages finds running, planned while no
// renderer took its pages: laid out as a renderer that found it unprepared
// lays it out (what it shows together, then whatever was asked for or
// expected since pages were last taken), so the pages it draws from are
// those it would have made itself.
void AtlasPlanner::placeFoundScreen() {
    PreparationScope preparing(cache_);
    for (const Texture* t : cache_.takeRequestedSinceMark()) untakenRequested_.add(t->name);
    for (const TextureCache::Expected& e : cache_.takeExpectedSinceMark()) untakenExpected_.add(e.picture->name);
    Named shown;
    std::vector<Texture*> order;
    scratch_.clear();
    if (Scene* running = director_.runningScene()) running->visit(scratch_, Affine::identity(), 1.0f);
    for (const QuadState& q : scratch_.states()) {
        Texture* t = q.texture;
        if (!t || !t->hasPixels()) continue;
        const size_t before = shown.names.size();
        shown.add(t->name);
        if (shown.names.size() > before) order.push_back(t);
    }
    std::vector<TextureCache::Expected> expected;
    for (const Named* named : {&untakenExpected_, &untakenRequested_})
        for (const std::string& name : named->names)
            if (Texture* t = cache_.find(name))
                if (std::none_of(expected.begin(), expected.end(), [&](const auto& e) { return e.picture == t; }))
                    expected.push_back({t, nullptr});
    untaken_ = false;
    untakenRequested_ = {};
    untakenExpected_ = {};
    scratch_.clear();
    if (order.size() < kPlaceTogetherFrom) return;
    const std::vector<AtlasPage*> made = cache_.placeTogether(order, expected);
    cache_.dropUnusedPages(made);
    cache_.pinPrepared(made);
    renderer_->takePages(made);
}

std::vector<PlannedPicture> AtlasPlanner::picturesOf(const Scene& scene, TextureCache& cache) {
    std::vector<PlannedPicture> plan;
    std::vector<const Texture*> listed;
    auto add = [&](const Texture* t, bool expected, const Texture* shownBy) {
        if (!t || !t->hasPixels()) return;
        PlannedPicture p;
        p.name = t->name;
        p.path = t->path;
        p.embedded = t->embedded;
        p.width = t->width;
        p.height = t->height;
        p.scale = t->scale;
        p.expected = expected;
        if (shownBy) {
            auto at = std::find(listed.begin(), listed.end(), shownBy);
            if (at != listed.end()) p.shownBy = int(at - listed.begin());
        }
        listed.push_back(t);
        plan.push_back(std::move(p));
    };
    RenderQueue queue;
    scene.visit(queue, Affine::identity(), 1.0f);
    for (const QuadState& q : queue.states()) add(q.texture, false, nullptr);
    for (const Texture* t : cache.takeRequestedSinceMark()) add(t, false, nullptr);
    for (const TextureCache::Expected& e : cache.takeExpectedSinceMark()) add(e.picture, true, e.shownBy);
    return plan;
}

void AtlasPlanner::prepareAhead(const std::vector<PlannedPicture>& pictures) {
    if (pictures.empty()) return;
    const std::vector<AtlasPage*> pages = cache_.placeAhead(pictures);
    if (renderer_) renderer_->takePages(pages);
}

bool AtlasPlanner::placesAhead() const { return renderer_ && renderer_->keepsPages(); }

bool AtlasPlanner::letOutgoingGo() {
    if (director_.isInTransition() || !cache_.releaseEarlierPins()) return false;
    cache_.dropUnusedPages();
    return true;
}

bool AtlasPlanner::placeUnplaced(const RenderQueue& queue) {
    std::vector<Texture*> unplaced;
    std::vector<AtlasPage*> near;  // the page drawn just before each (or just after)
    AtlasPage* previous = nullptr;
    for (const QuadState& q : queue.states()) {
        Texture* t = q.texture;
        if (!t || !t->hasPixels()) continue;
        if (!t->page) {
            if (std::find(unplaced.begin(), unplaced.end(), t) == unplaced.end()) {
                unplaced.push_back(t);
                near.push_back(previous);
            }
        } else {
            // The first placed picture after late ones is their neighbour too.
            for (size_t i = near.size(); i-- > 0 && !near[i];) near[i] = t->page;
            previous = t->page;
        }
    }
    if (unplaced.empty()) return false;
    if (unplaced.size() >= kPlaceTogetherFrom) {
        // Placed as its preparation would have: what it shows, then what it may swap in.
        for (Texture* t : cache_.takeRequestedSinceMark())
            if (!t->page) cache_.expect({t->name});
        // All after what it shows, which lies on its pages as it would without them.
        std::vector<TextureCache::Expected> expected = expectedPictures({});
        for (TextureCache::Expected& e : expected) e.shownBy = nullptr;
        cache_.pinPrepared(cache_.placeTogether(unplaced, expected));
    } else {
        for (size_t i = 0; i < unplaced.size(); ++i) cache_.placeLate(unplaced[i], near[i]);
    }
    return true;
}

// The pictures the screen may swap in, seen through the twins made for it;
// one still on another screen's page gets a twin of its own.
std::vector<TextureCache::Expected> AtlasPlanner::expectedPictures(const Twins& twins) {
    auto twinOf = [&](Texture* t) {
        auto known = std::find_if(twins.begin(), twins.end(), [&](const auto& p) { return p.first == t; });
        return known == twins.end() ? t : known->second;
    };
    std::vector<TextureCache::Expected> expected = cache_.takeExpectedSinceMark();
    for (TextureCache::Expected& e : expected) {
        e.picture = twinOf(e.picture);
        e.shownBy = e.shownBy ? twinOf(e.shownBy) : nullptr;
        if (e.picture->page && (e.picture->users > 0 || cache_.isPinned(e.picture))) e.picture = cache_.twin(e.picture);
    }
    return expected;
}

std::vector<Texture*> AtlasPlanner::texturesDrawnBy(const Node& root) {
    std::vector<Texture*> drawn;
    scratch_.clear();
    root.visit(scratch_, Affine::identity(), 1.0f);
    for (const QuadState& q : scratch_.states())
        if (q.texture) drawn.push_back(q.texture);
    scratch_.clear();
    return drawn;
}

// The incoming screen's pictures in the order it draws them, then those it
// asked for and does not show yet. A picture the outgoing screen still
// draws from its page gets a twin for the incoming one, so that each
// screen draws from its own pages while the transition shows both.
std::vector<Texture*> AtlasPlanner::prepareOrder(Scene* destination, Twins& twins, std::vector<Texture*>& requested) {
    std::vector<Texture*> order = texturesDrawnBy(*destination);
    requested = cache_.takeRequestedSinceMark();
    order.insert(order.end(), requested.begin(), requested.end());
    Scene* outgoing = director_.runningScene();
    if (!outgoing || outgoing == destination) return order;
    std::vector<Texture*> shown = texturesDrawnBy(*outgoing);
    std::sort(shown.begin(), shown.end());
    for (Texture*& t : order) {
        // Shown by the outgoing screen, or kept on its pages for it to swap in.
        if (!t->page || (!std::binary_search(shown.begin(), shown.end(), t) && !cache_.isPinned(t))) continue;
        auto known = std::find_if(twins.begin(), twins.end(), [&](const auto& p) { return p.first == t; });
        if (known == twins.end()) known = twins.insert(twins.end(), {t, cache_.twin(t)});
        t = known->second;
    }
    if (!twins.empty()) showTwins(*destination, twins);
    return order;
}

void AtlasPlanner::showTwins(Node& node, const Twins& twins) {
    for (const auto& [from, to] : twins) node.showTwin(from, to);
    for (Node* child : node.children()) showTwins(*child, twins);
}

}  // namespace engine
