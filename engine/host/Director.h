#pragma once
// The director: design resolution, the frame step, the running scene and
// scene changes. Time enters the engine only through stepFrame(dt).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Services.h"
#include "nodes/Layer.h"

namespace engine {

class Engine;
class Scene;
class TransitionScene;
class RenderQueue;

enum class ResolutionPolicy { ExactFit };

// Made by its engine, whose services it steps each frame; to the nodes and
// the touches it is their stage.
class Director final : public Stage {
public:
    explicit Director(Engine& engine);
    ~Director() override;

    // --- Resolution -------------------------------------------------------
    // The view's size in pixels, as the host reports it.
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size frameSize() const { return frameSize_; }
    void setDesignResolution(Size design, ResolutionPolicy policy);
    // Always the design size (1024 x 768 once the game set it).
    Size winSize() const override { return designSize_; }
    // Pixels per design unit along each axis.
    Vec2 viewScale() const;
    // View pixels (origin top-left) -> GL coordinates in design units (origin bottom-left).
    Vec2 convertToGL(Vec2 viewPoint) const override;
    Vec2 convertToView(Vec2 glPoint) const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }

    // --- Scenes -----------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    // Takes effect at the end of the current frame (or of the next one, when
    // called outside a frame). The old scene is released once the change is done.
    void replaceScene(std::unique_ptr<Scene> scene);
    void replaceSceneWithFade(std::unique_ptr<Scene> scene, float duration);
    void replaceSceneWithProgressInOut(std::unique_ptr<Scene> scene, float duration);
    Scene* runningScene() const override { return running_.get(); }
    // The scene a screen is about to ask for, named early (a play button's
    // wait, a chosen entry's): it is built once where nothing of the build
    // is seen or heard (an engine of its own, the random draws put back),
    // only to learn its pictures, which the atlas planner places and the
    // renderer takes up while the running screen plays on; nothing is built
    // for a renderer that keeps no pages. The real build comes later, as ever.
    void prepareNext(const std::function<std::unique_ptr<Scene>()>& build);
    // The scene a change is heading to (also during its transition), or null.
    Scene* nextScene() const;
    bool isInTransition() const override;

    // --- Frame loop -------------------------------------------------------
    // What runs at the start of every frame, before anything steps: the work
    // the host glue queued from other threads.
    void setFrameStartWork(std::function<void()> work) { frameStartWork_ = std::move(work); }
    // One frame: host callbacks queued from other threads, actions, updates,
    // timers, the scene change, destruction of removed nodes. Drawing is
    // separate (buildRenderQueue), so players and the simulator draw when they want.
    void stepFrame(float dt);
    // Queues what the running scene shows (a transition shows its two scenes).
    void buildRenderQueue(RenderQueue& queue) const;
    // Background: no timer, action or touch runs until startAnimation().
    // Every finger still down is cancelled first: its lift will not be heard.
    void stopAnimation();
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    bool isTakingTouches() const override { return animating_ && !isInTransition(); }
    unsigned long long frameCount() const { return frames_; }
    double elapsedTime() const { return elapsed_; }

    // Nodes removed during a frame are destroyed at its end.
    void releaseLater(std::unique_ptr<Node> node) override;
    size_t pendingReleases() const { return graveyard_.size(); }
    // Ends the running scene (it exits) and destroys every scene and removed
    // node; the engine calls it first when it shuts down.
    void purge();

private:
    friend class TransitionScene;
    enum class Change { Cut, Fade, ProgressInOut };
    void applyPendingScene();
    void finishTransition();
    void request(std::unique_ptr<Scene> scene, Change change, float duration);
    void startScene(std::unique_ptr<Scene> scene, Change change, float duration);
    void completeTransition();
    void announceRunning();
    void flushGraveyard();

    Engine& engine_;
    std::function<void()> frameStartWork_;
    Size frameSize_{1024, 768};
    Size designSize_{1024, 768};
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    unsigned long long frames_ = 0;
    double elapsed_ = 0;

    std::unique_ptr<Scene> running_;
    struct PendingTransition;
    std::unique_ptr<PendingTransition> pendingTransition_;
    TransitionScene* transition_ = nullptr;  // the running scene while a transition shows
    bool transitionDone_ = false;
    std::vector<std::unique_ptr<Node>> graveyard_;
};

// Shown while one scene gives way to another. The incoming scene is built
// before, enters when the transition starts, and is running when it ends;
// the outgoing scene is released then. No touches are delivered meanwhile.
class TransitionScene : public Scene {
public:
    enum class Kind { Fade, ProgressInOut };
    TransitionScene(Director& director, Kind kind, float duration, std::unique_ptr<Scene> incoming,
                    std::unique_ptr<Scene> outgoing);
    ~TransitionScene() override;

    Kind kind() const { return kind_; }
    float duration() const { return duration_; }
    float progress() const;  // 0..1
    Scene* incoming() const { return in_.get(); }
    Scene* outgoing() const { return out_.get(); }
    std::unique_ptr<Scene> takeIncoming();
    std::unique_ptr<Scene> takeOutgoing();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(RenderQueue& queue, const Affine& nodeToWorld, float opacity) const override;

private:
    Director& director_;
    Kind kind_;
    float duration_;
    double elapsed_ = 0;
    std::unique_ptr<Scene> in_;
    std::unique_ptr<Scene> out_;
};

}  // namespace engine
