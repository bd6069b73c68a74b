#include "HostCallbacks.h"

#include <optional>
#include <string>

#include "SettingPanal.h"
#include "demoClass.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "core/Log.h"

using namespace engine;

namespace {

void rememberVideoAd(bool available, const char* message) {
    messageBox(message, message);
    settings().setBool("isAdColonyAdAvailable", available);
    settings().flush();
}

}  // namespace

namespace HostCallbacks {

void isAdColonyAdAvailable() {
    Engine::current().runOnEngineThread([] { rememberVideoAd(true, "AdColony ad Available"); });
}

void AdColonyVideoShown() {
    Engine::current().runOnEngineThread([] { rememberVideoAd(false, "AdColony Video Compelte"); });
}

void saveShareCallback() {
    Engine::current().runOnEngineThread([] {
        log("Sharing Done");
        // The activity that shared runs again, unless the app's return to the
        // foreground has already resumed it. While the app is in the background
        // it stays silent: the return to the foreground resumes it then.
        if (director().isAnimating()) SettingPanal::resumeAfterShare();
    });
}

void ScaleMyView(const char* text) {
    // Copied now: the caller's text may be gone by the time a queued call runs.
    std::optional<std::string> copy;
    if (text) copy = text;
    Engine::current().runOnEngineThread([copy = std::move(copy)] {
        demoClass::ScaleMyView_Global(copy ? copy->c_str() : nullptr);
    });
}

}  // namespace HostCallbacks
