/*
 * Steps the engine frame by frame and carries each scene change from request to finish. A
 * requested scene waits in a single slot until actions and timers have run. It then either
 * replaces the running scene at once or is wrapped with it in a transition scene that becomes the
 * running one. The transition counts its own time and raises a flag when done, after which the
 * director unwraps it. Replaced scenes and removed nodes wait in a graveyard that is emptied as
 * the frame ends.
 */
#include "host/Director.h"

#include "actions/Action.h"
#include "host/Engine.h"
#include "core/Random.h"
#include "atlas/AtlasPlanner.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"

namespace engine {

// The header only declares this type, so the constructor and destructor, which need it complete
// for the unique_ptr, stay in this file.
struct Director::PendingTransition {
    std::unique_ptr<Scene> scene;
    Change change = Change::Cut;
    float duration = 0;
};

Director::Director(Engine& engine) : engine_(engine) {}

Director::~Director() { purge(); }

// A pending scene was never entered, so it goes without an exit. The running scene exits while it
// is still in running_, and a transition passes that exit on to both its scenes. transition_ only
// points into running_, so it is cleared before the reset. A second call finds nothing to do.
void Director::purge() {
    pendingTransition_.reset();
    if (running_ && running_->isRunning()) running_->onExit();
    transition_ = nullptr;
    running_.reset();
    flushGraveyard();
}

// --- Resolution ------------------------------------------------------------------

void Director::setDesignResolution(Size design, ResolutionPolicy) {
    // A zero or negative size is ignored and the former one stays, because viewScale() divides by
    // it.
    if (design.width > 0 && design.height > 0) designSize_ = design;
}

Vec2 Director::viewScale() const {
    return {frameSize_.width / designSize_.width, frameSize_.height / designSize_.height};
}

Vec2 Director::convertToGL(Vec2 v) const {
    // Exact fit: each axis stretched by its own factor, y flipped.
    const float sx = frameSize_.width > 0 ? designSize_.width / frameSize_.width : 1;
    const float sy = frameSize_.height > 0 ? designSize_.height / frameSize_.height : 1;
    // With a 2048 x 1536 view and a 1024 x 768 design, the view point (512, 384) becomes (256, 768
    // - 192) = (256, 576).
    return {v.x * sx, designSize_.height - v.y * sy};
}

// The inverse of convertToGL: in the same setup (256, 576) comes back as (512, 384).
Vec2 Director::convertToView(Vec2 gl) const {
    const Vec2 s = viewScale();
    return {gl.x * s.x, (designSize_.height - gl.y) * s.y};
}

// --- Scenes ----------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // With a scene already running this becomes an ordinary cut, applied by stepFrame; only the
    // first scene enters right here.
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    Scene* raw = scene.get();
    engine_.notify([&](EngineListener& l) { l.onSceneRequested("none", 0, raw); });
    startScene(std::move(scene), Change::Cut, 0);
}

void Director::replaceScene(std::unique_ptr<Scene> scene) { request(std::move(scene), Change::Cut, 0); }

void Director::replaceSceneWithFade(std::unique_ptr<Scene> scene, float duration) {
    request(std::move(scene), Change::Fade, duration);
}

void Director::replaceSceneWithProgressInOut(std::unique_ptr<Scene> scene, float duration) {
    request(std::move(scene), Change::ProgressInOut, duration);
}

void Director::request(std::unique_ptr<Scene> scene, Change change, float duration) {
    if (!scene) return;
    Scene* raw = scene.get();
    const char* kind = change == Change::Fade ? "fade" : change == Change::ProgressInOut ? "progressInOut" : "none";
    engine_.notify([&](EngineListener& l) { l.onSceneRequested(kind, duration, raw); });
    // A later request in the same frame wins; the earlier destination never runs.
    if (pendingTransition_) releaseLater(std::move(pendingTransition_->scene));
    pendingTransition_ = std::make_unique<PendingTransition>(PendingTransition{std::move(scene), change, duration});
}

void Director::prepareNext(const std::function<std::unique_ptr<Scene>()>& build) {
    if (!build) return;
    Engine& engine = engine_;
    if (!engine.atlas().placesAhead()) return;
    std::vector<PlannedPicture> plan;
    // The rehearsal build may draw random numbers; putting the state back lets the real build draw
    // as if there had been no rehearsal.
    const RandomState random = randomState();
    {
        // Timers, actions, touches, sounds, settings, host calls and log
        // lines of this build stay in this engine and go with it.
        Engine rehearsal;
        rehearsal.setSilent(true);
        rehearsal.setLogToStderr(false);
        rehearsal.files().setSearchPaths(engine.files().searchPaths());
        rehearsal.files().setPictureScale(engine.files().forcedPictureScale());
        rehearsal.director().setFrameSize(frameSize_);
        rehearsal.director().designSize_ = designSize_;
        rehearsal.director().animationInterval_ = animationInterval_;
        std::unique_ptr<Scene> scene = build();
        if (scene) plan = AtlasPlanner::picturesOf(*scene, rehearsal.textures());
        // The scene goes first, so that nodes its destructors hand to the rehearsal's graveyard
        // are destroyed by the purge. Only the plan outlives this block.
        scene.reset();
        rehearsal.director().purge();
    }
    restoreRandom(random);
    engine.atlas().prepareAhead(plan);
}

// A waiting request outranks the transition showing: on the way to B with C requested, this gives
// C.
Scene* Director::nextScene() const {
    if (pendingTransition_) return pendingTransition_->scene.get();
    if (transition_) return transition_->incoming();
    return nullptr;
}

bool Director::isInTransition() const { return transition_ != nullptr; }

// A finished transition is unwrapped first, so a waiting change starts from the scene that has
// just arrived, not from the transition around it.
void Director::applyPendingScene() {
    if (transition_ && transitionDone_) completeTransition();
    if (!pendingTransition_) return;
    // The slot is emptied before any scene callback runs, so a scene that asks for another from
    // its onEnter fills it afresh for a later frame.
    std::unique_ptr<PendingTransition> next = std::move(pendingTransition_);
    if (transition_) completeTransition();  // a new change cuts the running transition short
    startScene(std::move(next->scene), next->change, next->duration);
}

// The new running scene has fully entered; listeners hear of it.
void Director::announceRunning() {
    running_->onEnterTransitionDidFinish();
    Scene* now = running_.get();
    engine_.notify([&](EngineListener& l) { l.onSceneRunning(now); });
}

void Director::startScene(std::unique_ptr<Scene> scene, Change change, float duration) {
    // A fade with no running scene to leave, or with no duration, is done as a cut. The old scene
    // exits before the new one enters, and running_ is null during that exit.
    if (change == Change::Cut || !running_ || duration <= 0) {
        std::unique_ptr<Scene> old = std::move(running_);
        if (old && old->isRunning()) old->onExit();
        running_ = std::move(scene);
        running_->onEnter();
        announceRunning();
        if (old) releaseLater(std::move(old));
        return;
    }
    // Fingers on the old screen are let go; nothing is delivered while the transition shows.
    engine_.touches().cancelAll();
    // The outgoing scene moves in without an exit.
    auto transition = std::make_unique<TransitionScene>(
        *this, change == Change::Fade ? TransitionScene::Kind::Fade : TransitionScene::Kind::ProgressInOut, duration,
        std::move(scene), std::move(running_));
    transition_ = transition.get();
    transitionDone_ = false;
    running_ = std::move(transition);
    running_->onEnter();  // the incoming scene enters now; the outgoing one runs on until the end
}

void Director::stopAnimation() {
    if (animating_) engine_.touches().cancelAll();
    animating_ = false;
}

// Called from the transition's own update, so it only sets a flag; unwrapping here would pull the
// transition apart while its method is still running.
void Director::finishTransition() { transitionDone_ = true; }

void Director::completeTransition() {
    TransitionScene* transition = transition_;
    transition_ = nullptr;
    transitionDone_ = false;
    // Both scenes are taken out before the shell exits, since its onExit would also exit the
    // incoming scene, which has to stay running. That scene entered when the transition started,
    // so it is not entered again.
    std::unique_ptr<Scene> out = transition->takeOutgoing();
    std::unique_ptr<Scene> in = transition->takeIncoming();
    if (out && out->isRunning()) out->onExit();
    std::unique_ptr<Scene> shell = std::move(running_);
    if (shell->isRunning()) shell->onExit();
    running_ = std::move(in);
    announceRunning();
    if (out) releaseLater(std::move(out));
    releaseLater(std::move(shell));
}

// --- Frame loop --------------------------------------------------------------------

void Director::stepFrame(float dt) {
    ++frames_;
    Engine& engine = engine_;
    engine.scheduler().beginFrame();
    engine.actions().beginFrame();
    if (frameStartWork_) frameStartWork_();
    // While stopped, frames are still counted, host work runs and the graveyard is emptied, but a
    // requested scene waits. The scene change comes after both ticks, so a new scene gets its
    // first step in the next frame.
    if (animating_) {
        elapsed_ += dt;
        engine.actions().tick(dt);
        engine.scheduler().tick(dt);
        applyPendingScene();
    }
    flushGraveyard();
}

void Director::releaseLater(std::unique_ptr<Node> node) {
    if (node) graveyard_.push_back(std::move(node));
}

void Director::flushGraveyard() {
    // Destructors may remove more nodes; keep going until nothing is left.
    while (!graveyard_.empty()) {
        // The batch is moved out first, so nodes released by these destructors land in graveyard_
        // and not in the vector being cleared; the loop then takes them.
        std::vector<std::unique_ptr<Node>> batch = std::move(graveyard_);
        graveyard_.clear();
        batch.clear();
    }
}

void Director::buildRenderQueue(RenderQueue& queue) const {
    if (running_) running_->visit(queue, Affine::identity(), 1.0f);
}

// --- TransitionScene ---------------------------------------------------------------

TransitionScene::TransitionScene(Director& director, Kind kind, float duration, std::unique_ptr<Scene> incoming,
                                 std::unique_ptr<Scene> outgoing)
    : director_(director), kind_(kind), duration_(duration), in_(std::move(incoming)), out_(std::move(outgoing)) {}

TransitionScene::~TransitionScene() {
    // Shut down mid-transition: both scenes leave before they go.
    if (in_ && in_->isRunning()) in_->onExit();
    if (out_ && out_->isRunning()) out_->onExit();
}

float TransitionScene::progress() const {
    if (duration_ <= 0) return 1;
    // The last step may overshoot: 0.6 s of a 0.5 s transition still gives 1.
    return float(std::min(1.0, elapsed_ / duration_));
}

std::unique_ptr<Scene> TransitionScene::takeIncoming() { return std::move(in_); }
std::unique_ptr<Scene> TransitionScene::takeOutgoing() { return std::move(out_); }

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (in_ && !in_->isRunning()) in_->onEnter();
    scheduleUpdate();
}

// After a normal finish both scenes have been taken and only the shell exits; when the director is
// purged mid-transition, both exit here.
void TransitionScene::onExit() {
    unscheduleUpdate();
    if (in_ && in_->isRunning()) in_->onExit();
    if (out_ && out_->isRunning()) out_->onExit();
    Scene::onExit();
}

void TransitionScene::update(float dt) {
    elapsed_ += dt;
    // Summed float steps can fall a hair short of the duration; the slack avoids one extra frame.
    if (elapsed_ + 1e-6 >= duration_) director_.finishTransition();
}

void TransitionScene::draw(RenderQueue& queue, const Affine& nodeToWorld, float) const {
    const float p = progress();
    if (kind_ == Kind::ProgressInOut) {
        // The incoming scene shows through a rectangle that grows from the centre.
        if (out_) out_->visit(queue, nodeToWorld, 1.0f);
        // For a 1024 x 768 scene at p = 0.25 the clip is 256 x 192 at (384, 288).
        const Size s = contentSize();
        queue.pushClip(
            nodeToWorld.applyToRect({s.width * (1 - p) / 2, s.height * (1 - p) / 2, s.width * p, s.height * p}));
        if (in_) in_->visit(queue, nodeToWorld, 1.0f);
        queue.popClip();
        return;
    }
    // The scenes swap at p = 0.5, just when the black cover is opaque, so the switch is not seen.
    const Scene* shown = p < 0.5f ? out_.get() : in_.get();
    if (shown) shown->visit(queue, nodeToWorld, 1.0f);
    // Fade through black: darker towards the middle.
    const float alpha = p < 0.5f ? p * 2 : (1 - p) * 2;
    // Queued after the scene so that it lies on top. Its alpha is 0.5 at p = 0.25, 1 at 0.5 and
    // 0.5 again at 0.75.
    const Size s = contentSize();
    Quad q;
    q.place(nodeToWorld, {{0, 0}, s});
    q.color = {0, 0, 0, alpha};
    queue.add(q);
}

}  // namespace engine
