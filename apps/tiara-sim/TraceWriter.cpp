/*
 * Writes the trace as one JSON object per line, mostly in answer to engine events. Each writer
 * calls begin(), which stamps the frame, the game time and the event name, adds its own keys and
 * hands the object to end(). The frame number is whatever the session set last, so it must be set
 * before the step that raises the events. Output is flushed only with the exit line.
 */
#include "TraceWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "NodeDump.h"

namespace sim {

// Guesses the type from the text: "true" stays a boolean, "1.50" becomes the number 1.5, and
// "12px" or an empty text becomes a string.
std::string settingValueJson(const std::string& valueText) {
    if (valueText == "true" || valueText == "false") return valueText;
    if (!valueText.empty()) {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(valueText.c_str(), &end);
        // strtod must have used the whole text and met no range error; otherwise the text is kept
        // as a string.
        if (end && *end == '\0' && errno == 0) return formatNumber(value);
    }
    return quote(valueText);
}

JsonObject TraceWriter::begin(const char* ev) const {
    // The game time always shows three decimals ("t":0.000, "t":1.017), worked
    // out in whole numbers (the frame's milliseconds within its second, rounded).
    const unsigned long long inSecond = (frame_ % 60) * 1000;
    // Frame 61 is 1 into its second: 1000 / 60 is 16 with 40 left over, so it rounds up to 17 and
    // prints 1.017. Frame 59 gives 983, so rounding never reaches 1000.
    const unsigned long long millis = inSecond / 60 + (inSecond % 60 >= 30 ? 1 : 0);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%llu.%03llu", frame_ / 60, millis);
    JsonObject event;
    // The time goes in raw because number() would strip its trailing zeros.
    event.integer("frame", static_cast<long long>(frame_)).raw("t", seconds).string("ev", ev);
    return event;
}

void TraceWriter::end(const JsonObject& event) {
    const std::string line = event.str();
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
}

void TraceWriter::onSceneRequested(const char* kind, float duration, engine::Scene* destination) {
    JsonObject event = begin("transition");
    event.string("kind", kind).number("duration", duration).string("to", screenClassOf(destination));
    end(event);
}

void TraceWriter::onSceneRunning(engine::Scene* scene) {
    JsonObject event = begin("scene");
    event.string("class", screenClassOf(scene));
    end(event);
}

void TraceWriter::onMusic(const char* op, const std::string& file, bool loop, float value) {
    JsonObject event = begin("music");
    event.string("op", op);
    // Only the keys that mean something for the operation are written; others, such as a stop,
    // carry just the name.
    if (std::strcmp(op, "play") == 0) event.string("file", file).boolean("loop", loop);
    if (std::strcmp(op, "volume") == 0) event.number("value", value);
    end(event);
}

void TraceWriter::onEffect(const char* op, const std::string& file, bool loop, unsigned id, float value) {
    JsonObject event = begin("effect");
    event.string("op", op);
    if (std::strcmp(op, "play") == 0) event.string("file", file).boolean("loop", loop).integer("id", id);
    if (std::strcmp(op, "stop") == 0) event.integer("id", id);
    if (std::strcmp(op, "volume") == 0) event.number("value", value);
    end(event);
}

void TraceWriter::onSetting(const char* op, const std::string& key, const std::string& valueJson) {
    JsonObject event = begin("setting");
    event.string("op", op);
    // A flush concerns no single key, so it has neither key nor value. The value arrives as plain
    // text despite its name and is converted here.
    if (std::strcmp(op, "flush") != 0) event.string("key", key).raw("value", settingValueJson(valueJson));
    end(event);
}

void TraceWriter::onLog(const std::string& text) {
    // Quiet diverts only log lines; the other events are still traced.
    if (quiet_) {
        std::fprintf(stderr, "tiara-sim: %s\n", text.c_str());
        return;
    }
    JsonObject event = begin("log");
    event.string("text", text);
    end(event);
}

void TraceWriter::onMessageBox(const std::string& title, const std::string& text) {
    JsonObject event = begin("messageBox");
    event.string("title", title).string("text", text);
    end(event);
}

void TraceWriter::onFileWritten(const std::string& name, int width, int height) {
    JsonObject event = begin("file");
    event.string("op", "write").string("name", name).integer("width", width).integer("height", height);
    end(event);
}

void TraceWriter::onHostCall(const engine::HostCall& call) {
    JsonObject event = begin("host");
    event.string("role", call.role).string("method", call.method).string("signature", call.signature);
    std::string args = "[";
    for (const std::string& arg : call.args) {
        // Only the opening bracket gives a size of 1, so the comma is left out before the first
        // argument.
        if (args.size() > 1) args += ',';
        args += quote(arg);
    }
    args += "]";
    event.raw("args", args);
    // The banner calls go on to an instance method of the object returned.
    if (!call.instanceMethod.empty())
        event.string("instanceMethod", call.instanceMethod).string("instanceSignature", call.instanceSignature);
    end(event);
}

void TraceWriter::writeDump(const engine::Node* root) {
    JsonObject event = begin("dump");
    // With no running scene the dump still writes its line, with a null root.
    if (root)
        event.raw("root", dumpNode(*root));
    else
        event.null("root");
    end(event);
}

void TraceWriter::writeExit(int status) {
    JsonObject event = begin("exit");
    event.integer("status", status);
    end(event);
    // Pushes buffered lines out, so the trace is complete once the exit line is written.
    std::fflush(out_);
}

}  // namespace sim
