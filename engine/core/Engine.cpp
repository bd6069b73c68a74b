/*
 * Builds the engine's services, owns them and takes them down in a fixed order, keeping track of
 * which engine is current. Services can be swapped while it runs, with a null replaced by a
 * default. Work from other threads is queued under a mutex until drainPosted runs it.
 */
#include "core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "actions/Action.h"
#include "render/AtlasPlanner.h"

namespace engine {

namespace {
// The newest living engine; engines nest (a test's engine inside another).
Engine* currentEngine = nullptr;
}  // namespace

Engine::Engine()
    : previous_(currentEngine), engineThread_(std::this_thread::get_id()) {
    currentEngine = this;
    director_ = std::make_unique<Director>();
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    touches_ = std::make_unique<TouchDispatcher>();
    keypad_ = std::make_unique<KeypadDispatcher>();
    audio_ = std::make_unique<AudioEngine>(std::make_unique<NullAudioBackend>());
    settings_ = std::make_unique<FileSettings>();
    files_ = std::make_unique<FileSystem>();
    textures_ = std::make_unique<TextureCache>();
    renderer_ = makeNullRenderer();
    // The planner keeps references to the cache and the director, so both are built before it.
    atlas_ = std::make_unique<AtlasPlanner>(*textures_, *director_);
    atlas_->setRenderer(renderer_.get());
    addListener(atlas_.get());
    host_ = std::make_unique<NullHostChannel>();
    // The settings file lives in the writable directory (when the store is a file).
    files_->setWritablePathListener([this](const std::string& dir) {
        // Checked at each call, since setSettings may have put in another kind of store. No
        // separator is added, so dir must end with one: "data/" gives "data/settings.txt".
        if (auto* file = dynamic_cast<FileSettings*>(settings_.get())) file->setPath(dir + "settings.txt");
    });
}

Engine::~Engine() {
    // Scenes and removed nodes go first, while every service they unregister from still exists.
    Engine* outer = currentEngine;
    // Destructors that ask for the current engine must reach this one, even if another is current.
    currentEngine = this;
    director_->purge();
    director_.reset();
    actions_.reset();
    scheduler_.reset();
    touches_.reset();
    keypad_.reset();
    // The listener list holds a plain pointer, so the planner leaves it before it is destroyed.
    removeListener(atlas_.get());
    atlas_.reset();
    textures_.reset();
    audio_.reset();
    settings_.reset();
    files_.reset();
    renderer_.reset();
    host_.reset();
    // If this engine was current, the one before it takes over again; otherwise the current one
    // stays.
    currentEngine = (outer == this) ? previous_ : outer;
}

Engine& Engine::current() {
    if (!currentEngine) {
        std::fprintf(stderr, "engine: no Engine exists\n");
        std::abort();
    }
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::setHost(std::unique_ptr<HostChannel> h) {
    host_ = h ? std::move(h) : std::make_unique<NullHostChannel>();
}

void Engine::callHost(const HostCall& call) {
    // Listeners hear of the call before the host acts on it.
    notify([&](EngineListener& l) { l.onHostCall(call); });
    host_->call(call);
}

void Engine::setSettings(std::unique_ptr<Settings> s) {
    settings_ = s ? std::move(s) : std::make_unique<FileSettings>();
}

void Engine::setRenderer(std::unique_ptr<Renderer> r) {
    renderer_ = r ? std::move(r) : makeNullRenderer();
    // The planner holds a plain pointer to the renderer and must be given the new one at every
    // swap.
    atlas_->setRenderer(renderer_.get());
}

void Engine::addListener(EngineListener* l) {
    // A listener added twice is kept once, so it hears each event once.
    if (l && !hasListener(l)) listeners_.push_back(l);
}

void Engine::removeListener(EngineListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

bool Engine::hasListener(const EngineListener* l) const {
    return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
}

void Engine::dispatchBackKey() {
    if (!director_->isAnimating()) return;
    keypad_->dispatchBackKey();
}

void Engine::runOnEngineThread(std::function<void()> fn) {
    if (!fn) return;
    // On the engine thread the work runs at once, ahead of anything still queued.
    if (isEngineThread()) {
        fn();
        return;
    }
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

bool Engine::isEngineThread() const { return std::this_thread::get_id() == engineThread_; }

void Engine::bindEngineThread() { engineThread_ = std::this_thread::get_id(); }

void Engine::drainPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // Taking the whole queue lets the work run without the lock, so other threads can post
        // meanwhile; what they add waits for the next drain.
        work.swap(posted_);
    }
    for (auto& fn : work) fn();
}

}  // namespace engine
