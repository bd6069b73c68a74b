#pragma once
// An engine listener that keeps every event as a small record, for tests and
// the simulator's traces.

#include <string>
#include <vector>

#include "host/Engine.h"

namespace engine {

struct RecordedEvent {
    // "sceneRequested", "sceneRunning", "music", "effect", "setting", "log",
    // "messageBox", "fileWritten", "hostCall"
    std::string kind;
    std::string op;    // music / effect / setting op; the transition of a scene request
    std::string name;  // file, settings key, screen class, message title, host method
    std::string text;  // setting value (JSON), log line, message text, host role
    unsigned id = 0;   // effect id
    bool loop = false;
    float value = 0;              // volume, transition duration
    const void* scene = nullptr;  // for scene events: compare only, never dereference

    std::string toString() const;
};

class RecordingListener : public EngineListener {
public:
    std::vector<RecordedEvent> events;

    std::vector<RecordedEvent> ofKind(const std::string& kind) const;
    std::vector<std::string> logLines() const;
    void clear() { events.clear(); }
    // One event a line.
    std::string dump() const;

    void onSceneRequested(const char* kind, float duration, Scene* destination) override;
    void onSceneRunning(Scene* scene) override;
    void onMusic(const char* op, const std::string& file, bool loop, float value) override;
    void onEffect(const char* op, const std::string& file, bool loop, unsigned id, float value) override;
    void onSetting(const char* op, const std::string& key, const std::string& valueJson) override;
    void onLog(const std::string& text) override;
    void onMessageBox(const std::string& title, const std::string& text) override;
    void onFileWritten(const std::string& name, int width, int height) override;
    void onHostCall(const HostCall& call) override;
};

}  // namespace engine
