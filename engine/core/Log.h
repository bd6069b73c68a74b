#pragma once
// The engine's log and message box. Tests and the simulator read them through
// the engine's listeners (core/EngineListener.h); people read them on standard error, or
// wherever a host that takes them shows them.

#include <string>

namespace engine {

// Where lines and message boxes go besides the listeners. Each returns false
// when it could not take one, which then goes to standard error.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual bool line(const std::string& text) = 0;
    virtual bool messageBox(const std::string& title, const std::string& text) = 0;
};

// For the whole process, from any thread; null gives everything back to
// standard error. The sink must stay alive until it is taken away.
void setLogSink(LogSink* sink);

// printf-style; one line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void messageBox(const char* text, const char* title);

}  // namespace engine
