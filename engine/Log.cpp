/*
 * Formats log text and hands each finished line to the engine's listeners, and to stderr as well
 * when the engine asks for it or there is no engine.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

namespace {
void emit(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const bool toStderr = !Engine::exists() || Engine::current().logToStderr();
    if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    notifyListeners([&](EngineListener& l) { l.onLog(line); });
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the argument list it is given, so it gets a copy and the second
    // pass still finds args intact.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // vsnprintf's count leaves out the closing zero: "abc" gives 3 and needs a buffer of 4.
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
    emit("message box: " + t + ": " + m);
}

}  // namespace engine
