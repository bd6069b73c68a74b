#pragma once
// The engine's services in one place. Exactly one Engine is current at a time:
// the product makes one at start; each test makes its own (RAII), so no state
// leaks from one test to the next.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "core/Director.h"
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

// Everything observable that the engine does, for traces and tests.
class EngineListener {
public:
    virtual ~EngineListener() = default;
    // kind: "none", "fade" or "progressInOut"; the destination is built by now.
    virtual void onSceneRequested(const char* kind, float duration, Scene* destination) {}
    // The requested scene became the running scene (after its transition).
    virtual void onSceneRunning(Scene* scene) {}
    virtual void onMusic(const char* op, const std::string& file, bool loop, float value) {}
    virtual void onEffect(const char* op, const std::string& file, bool loop, unsigned id, float value) {}
    virtual void onSetting(const char* op, const std::string& key, const std::string& valueJson) {}
    virtual void onLog(const std::string& text) {}
    virtual void onMessageBox(const std::string& title, const std::string& text) {}
    virtual void onFileWritten(const std::string& name, int width, int height) {}
    virtual void onHostCall(const HostCall& call) {}
};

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

    void addListener(EngineListener* l);
    void removeListener(EngineListener* l);
    // A listener added or removed from inside a notification is safe.
    template <class F>
    void notify(F&& f) {
        if (listeners_.empty()) return;
        const std::vector<EngineListener*> snapshot = listeners_;
        for (EngineListener* l : snapshot)
            if (hasListener(l)) f(*l);
    }
    bool hasListener(const EngineListener* l) const;

    // The Android back key, to the keypad-enabled layers of the running scene.
    // Skipped while the frame loop is stopped.
    void dispatchBackKey();

    // Log lines go to listeners and, unless turned off, to stderr.
    void setLogToStderr(bool on) { logToStderr_ = on; }
    bool logToStderr() const { return logToStderr_; }
    // A silent engine's log lines go nowhere, not even to the host's sink
    // (a screen built to learn its pictures, Director::prepareNext).
    void setSilent(bool on) { silent_ = on; }
    bool isSilent() const { return silent_; }

    // The one thread that runs frames. Work posted from any other thread runs
    // at the start of the next frame; posted from the engine thread it runs now.
    void runOnEngineThread(std::function<void()> fn);
    bool isEngineThread() const;
    void bindEngineThread();  // the calling thread becomes the engine thread
    void drainPosted();       // called by the director at the start of a frame

private:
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
    std::vector<EngineListener*> listeners_;
    Engine* previous_ = nullptr;
    bool logToStderr_ = true;
    bool silent_ = false;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::thread::id engineThread_;
};

// Tells the current engine's listeners; nothing when no engine exists.
template <class F>
void notifyListeners(F&& f) {
    if (Engine::exists()) Engine::current().notify(std::forward<F>(f));
}

// Shortcuts to the current engine's services.
inline Director& director() { return Engine::current().director(); }
inline AudioEngine& audio() { return Engine::current().audio(); }
inline Settings& settings() { return Engine::current().settings(); }
inline FileSystem& files() { return Engine::current().files(); }
inline TextureCache& textures() { return Engine::current().textures(); }
inline TouchDispatcher& touchDispatcher() { return Engine::current().touches(); }
inline Scheduler& scheduler() { return Engine::current().scheduler(); }

}  // namespace engine
