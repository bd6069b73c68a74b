#pragma once
// The host's four native callbacks as the simulator delivers them: the same
// game-side handlers that the JNI entry calls, on the engine thread.

#include <string>

namespace sim {

void simHostIsAdColonyAdAvailable();
void simHostAdColonyVideoShown();
void simHostSaveShareCallback();
void simHostScaleMyView(const std::string& text);

}  // namespace sim
