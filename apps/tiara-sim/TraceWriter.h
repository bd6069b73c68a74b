#pragma once
// Writes everything observable the engine reports as JSON Lines, one event a
// line, each stamped with the frames run so far and the game time.

#include <cstdio>
#include <string>

#include "Json.h"
#include "host/Engine.h"

namespace sim {

class TraceWriter : public engine::EngineListener {
public:
    // `out` stays open and owned by the caller.
    explicit TraceWriter(std::FILE* out) : out_(out) {}

    // Frames run since the start; stamps the events that follow.
    void setFrame(unsigned long long frame) { frame_ = frame; }
    unsigned long long frame() const { return frame_; }

    // While the simulator does its own work (drawing a shot), the log lines
    // that work causes go to stderr, so a trace does not depend on shots.
    void setQuiet(bool on) { quiet_ = on; }

    void onSceneRequested(const char* kind, float duration, engine::Scene* destination) override;
    void onSceneRunning(engine::Scene* scene) override;
    void onMusic(const char* op, const std::string& file, bool loop, float value) override;
    void onEffect(const char* op, const std::string& file, bool loop, unsigned id, float value) override;
    void onSetting(const char* op, const std::string& key, const std::string& valueJson) override;
    void onLog(const std::string& text) override;
    void onMessageBox(const std::string& title, const std::string& text) override;
    void onFileWritten(const std::string& name, int width, int height) override;
    void onHostCall(const engine::HostCall& call) override;

    void writeDump(const engine::Node* root);
    void writeExit(int status);

private:
    JsonObject begin(const char* ev) const;
    void end(const JsonObject& event);

    std::FILE* out_;
    unsigned long long frame_ = 0;
    bool quiet_ = false;
};

// A setting's value as the engine reports it, as one JSON value: numbers in
// the trace's number format, true/false as they are, anything else as a string.
std::string settingValueJson(const std::string& valueText);

}  // namespace sim
