/*
 * Turns engine callbacks into flat records, appended to one list in the order they arrive, and
 * renders them as text. What a field holds depends on the record's kind, so toString() consults
 * the kind before printing an id or a number. The filters and dump() build new results and leave
 * the list as it is.
 */
#include "platform/recording/RecordingListener.h"

#include <cstdio>

#include "nodes/Layer.h"

namespace engine {

namespace {
// A scene is named after its screen: the class of its first child.
std::string screenName(const Scene* scene) {
    if (!scene) return "";
    // A scene without children goes by its own class; a null scene gives an empty name, which
    // toString() leaves out.
    if (!scene->children().empty()) return scene->children().front()->className();
    return scene->className();
}

std::string number(float v) {
    char buffer[32];
    // %g drops trailing zeros, so 1.0 prints as "1" and 0.50 as "0.5".
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}
}  // namespace

// Empty parts are skipped, the rest keep a fixed order. An effect with op "play", file "a.mp3", id
// 3, loop set and value 1 reads: effect play "a.mp3" id=3 loop 1.
std::string RecordedEvent::toString() const {
    // Appended piece by piece: `" " + str` trips a false -Wrestrict of GCC 12 in optimised builds.
    std::string s = kind;
    auto part = [&s](const std::string& piece) {
        s += ' ';
        s += piece;
    };
    if (!op.empty()) part(op);
    if (!name.empty()) {
        s += " \"";
        s += name;
        s += '"';
    }
    if (!text.empty()) part(text);
    if (kind == "effect" && id) part("id=" + std::to_string(id));
    if (loop) part("loop");
    // For these kinds the number is printed even when zero, so a volume of 0 still shows in the
    // trace.
    if (kind == "music" || kind == "effect" || kind == "sceneRequested") part(number(value));
    return s;
}

std::vector<RecordedEvent> RecordingListener::ofKind(const std::string& kind) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<std::string> RecordingListener::logLines() const {
    std::vector<std::string> out;
    for (const RecordedEvent& e : events)
        if (e.kind == "log") out.push_back(e.text);
    return out;
}

std::string RecordingListener::dump() const {
    std::string out;
    for (const RecordedEvent& e : events) out += e.toString() + "\n";
    return out;
}

void RecordingListener::onSceneRequested(const char* kind, float duration, Scene* destination) {
    RecordedEvent e;
    e.kind = "sceneRequested";
    e.op = kind;
    // The name is copied now because the pointer stored below serves for comparing only and cannot
    // be asked later.
    e.name = screenName(destination);
    e.value = duration;
    e.scene = destination;
    events.push_back(std::move(e));
}

void RecordingListener::onSceneRunning(Scene* scene) {
    RecordedEvent e;
    e.kind = "sceneRunning";
    e.name = screenName(scene);
    e.scene = scene;
    events.push_back(std::move(e));
}

void RecordingListener::onMusic(const char* op, const std::string& file, bool loop, float value) {
    events.push_back({"music", op, file, "", 0, loop, value});
}

void RecordingListener::onEffect(const char* op, const std::string& file, bool loop, unsigned id, float value) {
    events.push_back({"effect", op, file, "", id, loop, value});
}

void RecordingListener::onSetting(const char* op, const std::string& key, const std::string& valueJson) {
    // The members not listed keep their defaults: id 0, no loop, value 0, no scene.
    events.push_back({"setting", op, key, valueJson});
}

void RecordingListener::onLog(const std::string& text) { events.push_back({"log", "", "", text}); }

void RecordingListener::onMessageBox(const std::string& title, const std::string& text) {
    events.push_back({"messageBox", "", title, text});
}

void RecordingListener::onFileWritten(const std::string& name, int width, int height) {
    events.push_back({"fileWritten", "", name, std::to_string(width) + "x" + std::to_string(height)});
}

void RecordingListener::onHostCall(const HostCall& call) {
    RecordedEvent e;
    e.kind = "hostCall";
    e.name = call.method;
    e.text = call.role;
    // The arguments follow the role in the text, so role "ads" with "a" and "b" gives "ads a b".
    for (const std::string& arg : call.args) e.text += " " + arg;
    events.push_back(std::move(e));
}

}  // namespace engine
