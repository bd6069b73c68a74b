#pragma once
// Everything observable that the engine does, for traces and tests: the
// listeners hear it. Each part tells the listeners of the engine it belongs
// to (core/Services.h); the engine keeps the list.

#include <string>
#include <vector>

namespace engine {

class Scene;
struct HostCall;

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

class EngineListeners {
public:
    void add(EngineListener* l);
    void remove(EngineListener* l);
    bool has(const EngineListener* l) const;
    bool empty() const { return listeners_.empty(); }
    // A listener added or removed from inside a notification is safe.
    template <class F>
    void notify(F&& f) const {
        if (listeners_.empty()) return;
        const std::vector<EngineListener*> snapshot = listeners_;
        for (EngineListener* l : snapshot)
            if (has(l)) f(*l);
    }

private:
    std::vector<EngineListener*> listeners_;
};

}  // namespace engine
