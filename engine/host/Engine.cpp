#include "host/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "actions/Action.h"
#include "atlas/AtlasPlanner.h"

namespace engine {

// The action manager as the nodes reach it.
namespace {
// The newest living engine; engines nest (a test's engine inside another).
Engine* currentEngine = nullptr;
}  // namespace

Engine::Engine() : previous_(currentEngine) {
    currentEngine = this;
    services_ = Services::open();
    director_ = std::make_unique<Director>(*this);
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    touches_ = std::make_unique<TouchDispatcher>();
    keypad_ = std::make_unique<KeypadDispatcher>();
    audio_ = std::make_unique<AudioEngine>(std::make_unique<NullAudioBackend>());
    settings_ = std::make_unique<FileSettings>();
    files_ = std::make_unique<FileSystem>();
    textures_ = std::make_unique<TextureCache>(files_.get());
    renderer_ = makeNullRenderer();
    atlas_ = std::make_unique<AtlasPlanner>(*textures_, *director_);
    atlas_->setRenderer(renderer_.get());
    textures_->setRenderer(renderer_.get());
    host_ = std::make_unique<NullHostChannel>();
    handServices();
    addListener(atlas_.get());
    // The settings file lives in the writable directory (when the store is a file).
    files_->setWritablePathListener([this](const std::string& dir) {
        if (auto* file = dynamic_cast<FileSettings*>(settings_.get())) file->setPath(dir + "settings.txt");
    });
}

// Each part is handed what it uses of this engine; nodes made while it is
// current take the lot.
void Engine::handServices() {
    services_->scheduler = scheduler_.get();
    services_->actions = actions_.get();
    services_->stage = director_.get();
    services_->touches = touches_.get();
    services_->keypad = keypad_.get();
    services_->textures = textures_.get();
    services_->files = files_.get();
    services_->renderer = renderer_.get();
    touches_->setStage(director_.get());
    audio_->connect(files_.get(), &services_->listeners);
}

Engine::~Engine() {
    // Scenes and removed nodes go first, while every service they unregister from still exists.
    Engine* outer = currentEngine;
    Services* outerServices = Services::current();
    currentEngine = this;
    Services::makeCurrent(services_);
    director_->purge();
    director_.reset();
    services_->stage = nullptr;
    actions_.reset();
    services_->actions = nullptr;
    scheduler_.reset();
    services_->scheduler = nullptr;
    touches_.reset();
    services_->touches = nullptr;
    keypad_.reset();
    services_->keypad = nullptr;
    removeListener(atlas_.get());
    atlas_.reset();
    textures_.reset();
    services_->textures = nullptr;
    audio_.reset();
    settings_.reset();
    files_.reset();
    services_->files = nullptr;
    renderer_.reset();
    services_->renderer = nullptr;
    host_.reset();
    currentEngine = (outer == this) ? previous_ : outer;
    Services::makeCurrent(outerServices == services_ ? (previous_ ? previous_->services_ : nullptr) : outerServices);
    services_->close();
}

Engine& Engine::current() {
    if (!currentEngine) {
        std::fprintf(stderr, "engine: no Engine exists\n");
        std::abort();
    }
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::setHost(std::unique_ptr<HostChannel> h) { host_ = h ? std::move(h) : std::make_unique<NullHostChannel>(); }

void Engine::callHost(const HostCall& call) {
    notify([&](EngineListener& l) { l.onHostCall(call); });
    host_->call(call);
}

void Engine::setSettings(std::unique_ptr<Settings> s) {
    settings_ = s ? std::move(s) : std::make_unique<FileSettings>();
}

void Engine::setRenderer(std::unique_ptr<Renderer> r) {
    renderer_ = r ? std::move(r) : makeNullRenderer();
    services_->renderer = renderer_.get();
    // The cache first: the planner may drop pages as it lays out anew.
    textures_->setRenderer(renderer_.get());
    atlas_->setRenderer(renderer_.get());
}

void Engine::dispatchBackKey() {
    if (!director_->isAnimating()) return;
    keypad_->dispatchBackKey();
}

}  // namespace engine
