#include "demoClass.h"

#include <climits>
#include <cstdio>
#include <optional>

#include "GameApplication.h"
#include "HostClasses.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "core/Log.h"

using namespace engine;

namespace {

constexpr const char* kStringArgument = "(Ljava/lang/String;)V";
constexpr int kViewScaleActionTag = 0x5CA1E;

void callHost(const char* role, const char* method, const std::string& signature, std::vector<std::string> args = {}) {
    Engine::current().callHost({role, method, signature, std::move(args), {}, {}});
}

void callActivity(const char* method) { callHost("activity", method, activityObjectSignature()); }

void callBannerOnAd(const char* instanceMethod) {
    Engine::current().callHost({"activity", "getAd", activityObjectSignature(), {}, instanceMethod, "()V"});
}

// Reads a decimal integer as C's atoi does (leading blanks, then a sign), but
// says whether any digit was there and saturates instead of overflowing.
std::optional<long long> readLeadingInteger(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (*p < '0' || *p > '9') return std::nullopt;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value < LLONG_MAX / 10) value = value * 10 + (*p - '0');
    return negative ? -value : value;
}

}  // namespace

void demoClass::getInstance() { callActivity("getInstance"); }
void demoClass::ORBPromotion_ShowMoreButton() { callActivity("showMore"); }
void demoClass::ORBPromotion_HideMoreButton() { callActivity("hideMore"); }
void demoClass::ORBPromotion_ShowHomeScreenPopup(bool show) {
    callActivity(show ? "mainScreenTrue" : "mainScreenFalse");
}
void demoClass::Show_Banner() { callBannerOnAd("adshow"); }
void demoClass::Hide_Banner() { callBannerOnAd("adhide"); }

void demoClass::My_LanguageCodeIs(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", code);
    callHost("activity", "call_multilang", kStringArgument, {text});
}

void demoClass::setMultiTouchOn(bool on) { callHost("surfaceView", on ? "multitouchon" : "multitouchoff", "()V"); }

void demoClass::ShowFullScreenAd() {
    if (GameApplication* app = GameApplication::instance())
        app->ShowFullScreenAd();
    else
        log("Full-screen ad asked for before the application exists; ignored");
}

void demoClass::ShowAdColonyAd() { callHost("videoActivity", "showAdColonyVideoAd", "()V"); }

void demoClass::Open_Share_Sheet() { callHost("bridge", "SaveImageAndroidJNI", kStringArgument, {"Image_Save.png"}); }
void demoClass::saveToGallry(const std::string& path) {
    callHost("bridge", "SaveImageToGallery", kStringArgument, {path});
}
void demoClass::StartRecording(const std::string& text) {
    callHost("bridge", "StartRecording", kStringArgument, {text});
}
void demoClass::StopRecording() { callHost("bridge", "StopRecording", "()V"); }

bool demoClass::isAdcolonyAdAvailable() { return settings().getBool("isAdColonyAdAvailable", false); }

void demoClass::Initialize_AdmobBanner() {}
void demoClass::LoadORBPromotion() {}

// The scene, not a layer, is scaled, so every screen and its touches keep
// working in design units; a scene built later starts unscaled. The width is
// never changed. A value that is no number, or whose ratio would make the view
// vanish, flip or grow past the screen (n outside 0..99), is ignored: the view
// keeps its scale and nothing is stored.
void demoClass::ScaleMyView_Global(const char* text) {
    if (!text) {
        log("ScaleMyView: the host sent no text; view scale kept");
        return;
    }
    const std::optional<long long> read = readLeadingInteger(text);
    if (!read) {
        log("ScaleMyView: \"%.40s\" is not a number; view scale kept", text);
        return;
    }
    if (*read < 0 || *read > 99) {
        log("ScaleMyView: \"%.40s\" is outside 0..99; view scale kept", text);
        return;
    }
    Scene* scene = director().runningScene();
    if (!scene) {
        log("ScaleMyView: no running scene; view scale kept");
        return;
    }
    const int n = int(*read);
    ScalePixels = n + 1;

    // Scaling towards the top frees the bottom edge for the banner.
    const bool bannerAtBottom = settings().getBool("Ad_Gravity_Bottom", true);
    scene->setAnchorPoint(bannerAtBottom ? Vec2(0.5f, 1.0f) : Vec2(0.5f, 0.0f));

    const float ratio = float(ScalePixels) / 100;
    log("Scale : %f", ratio);
    if (ratio == scene->scaleY()) return;

    // A squeeze still under way gives way to the new one.
    scene->stopActionByTag(kViewScaleActionTag);
    scene->setScaleY(1.0f);
    ActionPtr squeeze = scaleTo(0.5f, 1.0f, ratio);
    squeeze->setTag(kViewScaleActionTag);
    scene->runAction(std::move(squeeze));

    settings().setFloat("Scale_Ratio", ratio);
    settings().flush();
    log("%d View Scale", n);
}
