#include "GameApplication.h"

#include "Navigation.h"
#include "SettingPanal.h"
#include "SharedState.h"
#include "demoClass.h"
#include "host/Engine.h"

using namespace engine;

namespace {
GameApplication* theApplication = nullptr;
}

GameApplication::GameApplication() { theApplication = this; }

GameApplication::~GameApplication() {
    // A newer application object may have taken the pointer over; then it must stay.
    if (theApplication == this) theApplication = nullptr;
}

GameApplication* GameApplication::instance() { return theApplication; }

bool GameApplication::applicationDidFinishLaunching() {
    Director& director = engine::director();
    // The GL view is the host's; the director already draws into it.
    director.setDesignResolution(Size(1024, 768), ResolutionPolicy::ExactFit);
    director.setAnimationInterval(1.0 / 60);

    AudioEngine& audio = engine::audio();
    audio.playBackgroundMusic("MAIN SCREEN.mp3", true);
    audio.setBackgroundMusicVolume(0);
    audio.setEffectsVolume(1);

    Settings& settings = engine::settings();
    settings.setFloat("Scale_Ratio", 1.0f);
    settings.flush();
    settings.setBool("Ad_Gravity_Bottom", true);

    director.runWithScene(titleScene());

    demoClass::Initialize_AdmobBanner();
    demoClass::LoadORBPromotion();
    return true;
}

// Home silences everything at once: the music and every effect (a tub's
// filling loop would otherwise go on while the app is away). Effects a share
// has paused already stay paused.
void GameApplication::applicationDidEnterBackground() {
    director().stopAnimation();
    audio().setBackgroundMusicVolume(0);
    audio().pauseBackgroundMusic();
    if (!audio().areEffectsPaused()) audio().pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    director().startAnimation();
    audio().resumeBackgroundMusic();
    if (music == 1) audio().setBackgroundMusicVolume(1);
    // Back from the share sheet: the activity that shared runs again, its
    // effects with it; otherwise the effects the background paused go on.
    SettingPanal::resumeAfterShare();
    if (audio().areEffectsPaused()) audio().resumeAllEffects();
}

void GameApplication::openURL(const std::string& url) {
    // The signature is JNI's for one String argument and no result, so exactly one string is
    // passed.
    Engine::current().callHost({"activityBase", "openURL", "(Ljava/lang/String;)V", {url}, {}, {}});
}

void GameApplication::ShowFullScreenAd() {
    Engine::current().callHost({"activityBase", "showInterstitialAd", "()V", {}, {}, {}});
}
