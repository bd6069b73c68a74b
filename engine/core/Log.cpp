#include "core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Services.h"

namespace engine {

namespace {
std::atomic<LogSink*> theSink{nullptr};
// A sink that logs while it takes a line (a host call that fails says so)
// must not be handed that line again.
thread_local bool insideSink = false;

template <class F>
bool toSink(F&& take) {
    LogSink* sink = theSink.load();
    if (!sink || insideSink) return false;
    insideSink = true;
    const bool taken = take(*sink);
    insideSink = false;
    return taken;
}

// Lines go where the engine current now sends them.
void emit(std::string line) {
    const Services* engine = Services::current();
    if (engine && engine->silent) return;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const bool toStderr = !engine || engine->logToStderr;
    if (!toSink([&](LogSink& sink) { return sink.line(line); }) && toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    notifyListeners([&](EngineListener& l) { l.onLog(line); });
}
}  // namespace

void setLogSink(LogSink* sink) { theSink = sink; }

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buffer(size_t(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), size_t(n));
    }
    va_end(args);
    emit(std::move(line));
}

void messageBox(const char* text, const char* title) {
    const std::string t = title ? title : "", m = text ? text : "";
    notifyListeners([&](EngineListener& l) { l.onMessageBox(t, m); });
    toSink([&](LogSink& sink) { return sink.messageBox(t, m); });
    emit("message box: " + t + ": " + m);
}

}  // namespace engine
