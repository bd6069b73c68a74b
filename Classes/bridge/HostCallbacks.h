#pragma once
// What the game does when the host calls back: a video ad became available or
// was shown, sharing finished (the activity paused by its share runs again),
// or the view must make room for a banner.
// Each runs on the engine thread: the host's entries hand the host's calls
// to the host glue, which runs them there (engine/host/HostGlue.h).

namespace HostCallbacks {

void isAdColonyAdAvailable();
void AdColonyVideoShown();
void saveShareCallback();
// `text` is the host's number as text, or null when the host sent no string.
void ScaleMyView(const char* text);

}  // namespace HostCallbacks
