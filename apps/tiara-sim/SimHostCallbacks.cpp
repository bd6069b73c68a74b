/*
 * Passes each call straight to its HostCallbacks handler; ScaleMyView gets a pointer into the
 * caller's string, valid while that string lives.
 */
#include "SimHostCallbacks.h"

#include "HostCallbacks.h"

namespace sim {

void simHostIsAdColonyAdAvailable() { HostCallbacks::isAdColonyAdAvailable(); }
void simHostAdColonyVideoShown() { HostCallbacks::AdColonyVideoShown(); }
void simHostSaveShareCallback() { HostCallbacks::saveShareCallback(); }
void simHostScaleMyView(const std::string& text) { HostCallbacks::ScaleMyView(text.c_str()); }

}  // namespace sim
