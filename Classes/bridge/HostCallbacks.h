#pragma once
// What the game does when the host calls back: a video ad became available or
// was shown, sharing finished (the activity paused by its share runs again),
// or the view must make room for a banner.
// The host is meant to call on the engine thread; a call from any other
// thread is queued and runs on the engine thread at the start of the next
// frame, so it never races a frame.

namespace HostCallbacks {

void isAdColonyAdAvailable();
void AdColonyVideoShown();
void saveShareCallback();
// `text` is the host's number as text, or null when the host sent no string.
void ScaleMyView(const char* text);

}  // namespace HostCallbacks
