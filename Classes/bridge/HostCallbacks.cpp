#include "HostCallbacks.h"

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

void isAdColonyAdAvailable() { rememberVideoAd(true, "AdColony ad Available"); }

void AdColonyVideoShown() { rememberVideoAd(false, "AdColony Video Compelte"); }

void saveShareCallback() {
    log("Sharing Done");
    // The activity that shared runs again, unless the app's return to the
    // foreground has already resumed it. While the app is in the background
    // it stays silent: the return to the foreground resumes it then.
    if (director().isAnimating()) SettingPanal::resumeAfterShare();
}

void ScaleMyView(const char* text) { demoClass::ScaleMyView_Global(text); }

}  // namespace HostCallbacks
