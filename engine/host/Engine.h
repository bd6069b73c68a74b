#pragma once
// The engine's services in one place, at the top of the engine: the Engine
// makes every service and hands each part what it uses (core/Services.h).
// Exactly one Engine is current at a time: the product makes one at start;
// each test makes its own (RAII), so no state leaks from one test to the next.
// Only the entry points (the host glue, the apps, the JNI and web entries)
// reach it through Engine::current().

#include <memory>
#include <string>

#include "audio/Audio.h"
#include "host/Director.h"
#include "storage/Files.h"
#include "render/Graphics.h"
#include "host/HostChannel.h"
#include "input/Keypad.h"
#include "core/Scheduler.h"
#include "storage/Settings.h"
#include "render/TextureCache.h"
#include "input/Touch.h"

namespace engine {

class ActionManager;
class AtlasPlanner;
class Scene;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    TouchDispatcher& touches() { return *touches_; }
    KeypadDispatcher& keypad() { return *keypad_; }
    AudioEngine& audio() { return *audio_; }
    Settings& settings() { return *settings_; }
    // Replaces the store (the file store is the default).
    void setSettings(std::unique_ptr<Settings> s);
    FileSystem& files() { return *files_; }
    TextureCache& textures() { return *textures_; }
    // Which pictures share an atlas page: planned at each scene request, under every renderer.
    AtlasPlanner& atlas() { return *atlas_; }
    Renderer& renderer() { return *renderer_; }
    // Every call is also reported to listeners (onHostCall).
    HostChannel& host() { return *host_; }
    void setHost(std::unique_ptr<HostChannel> h);
    void callHost(const HostCall& call);
    void setRenderer(std::unique_ptr<Renderer> r);

    void addListener(EngineListener* l) { services_->listeners.add(l); }
    void removeListener(EngineListener* l) { services_->listeners.remove(l); }
    // A listener added or removed from inside a notification is safe.
    template <class F>
    void notify(F&& f) {
        services_->listeners.notify(std::forward<F>(f));
    }
    bool hasListener(const EngineListener* l) const { return services_->listeners.has(l); }
    // What the parts below reach of this engine.
    Services& services() { return *services_; }

    // The Android back key, to the keypad-enabled layers of the running scene.
    // Skipped while the frame loop is stopped.
    void dispatchBackKey();

    // Log lines go to listeners and, unless turned off, to stderr.
    void setLogToStderr(bool on) { services_->logToStderr = on; }
    bool logToStderr() const { return services_->logToStderr; }
    // A silent engine's log lines go nowhere, not even to the host's sink
    // (a screen built to learn its pictures, Director::prepareNext).
    void setSilent(bool on) { services_->silent = on; }
    bool isSilent() const { return services_->silent; }

private:
    void handServices();

    Services* services_;  // closed when the engine ends
    std::unique_ptr<Director> director_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<KeypadDispatcher> keypad_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<AtlasPlanner> atlas_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<HostChannel> host_;
    Engine* previous_ = nullptr;
};

// Shortcuts to the current engine's services.
inline Director& director() { return Engine::current().director(); }
inline AudioEngine& audio() { return Engine::current().audio(); }
inline Settings& settings() { return Engine::current().settings(); }
inline FileSystem& files() { return Engine::current().files(); }
inline TextureCache& textures() { return Engine::current().textures(); }
inline TouchDispatcher& touchDispatcher() { return Engine::current().touches(); }
inline Scheduler& scheduler() { return Engine::current().scheduler(); }

}  // namespace engine
