#pragma once
// The engine's log and message box. Tests and the simulator read them through
// the engine listener (see Engine.h).

namespace engine {

// printf-style; one line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void messageBox(const char* text, const char* title);

}  // namespace engine
