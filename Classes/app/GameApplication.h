#pragma once
// The application object: launch, background and foreground steps, and the
// two host calls that belong to it.

#include <string>

#include "host/Application.h"

class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    // The one application object of the process (null before it is made).
    static GameApplication* instance();

    // Fixes the resolution and frame rate, starts the music, writes the host's
    // two settings, runs the title screen and calls the launch hooks.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Host activity base class: "openURL" / "showInterstitialAd".
    void openURL(const std::string& url);
    void ShowFullScreenAd();
};
