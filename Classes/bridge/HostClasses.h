#pragma once
// The Java classes of the host, by the role the game calls them in. One table,
// so a host with other class paths changes them here. The bridge class also
// declares the library's native callbacks, and the renderer class the entry
// points that drive the game; their exported names (jni/) follow these paths.

#include <string>
#include <string_view>

struct HostClass {
    const char* role;
    const char* javaPath;
};

inline constexpr HostClass kHostClasses[] = {
    {"activity", "org/tiara/host/TiaraActivity"},            // the app's own activity
    {"activityBase", "org/tiara/host/TiaraActivityBase"},    // its base: URLs, full-screen ad
    {"bridge", "org/tiara/host/TiaraBridge"},                // sharing, recording, the native callbacks
    {"surfaceView", "org/tiara/host/TiaraGLSurfaceView"},    // the multi-touch switch
    {"videoActivity", "org/tiara/host/TiaraVideoActivity"},  // the rewarded video ad
    // The platform services the library's own engine asks the host for.
    {"audio", "org/tiara/host/TiaraAudio"},              // music and sound effects
    {"preferences", "org/tiara/host/TiaraPreferences"},  // the settings keys, in the host's store
    {"messages", "org/tiara/host/TiaraMessages"},        // log lines and message boxes
};

// Declares the renderer's native entry points (frame steps, touches, pause...).
inline constexpr const char* kHostRendererClass = "org/tiara/host/TiaraRenderer";

// The Java path for a role, or "" for a role nobody plays.
std::string_view hostClassPath(std::string_view role);

// The JNI signature of a method without arguments that returns the activity.
std::string activityObjectSignature();
