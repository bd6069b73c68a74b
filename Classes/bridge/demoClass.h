#pragma once
// Everything only the host can do: advertising, the more-apps button, the
// store, sharing and saving pictures, recording, multi-touch, the language,
// and making room for a banner. Each operation is one call into a host class;
// none keeps anything between calls.

#include <string>

class demoClass {
public:
    // Host activity class; what the Java methods return is ignored.
    static void getInstance();
    static void ORBPromotion_ShowMoreButton();
    static void ORBPromotion_HideMoreButton();
    static void ORBPromotion_ShowHomeScreenPopup(bool show);
    static void Show_Banner();
    static void Hide_Banner();
    static void My_LanguageCodeIs(int code);

    // GL surface view class.
    static void setMultiTouchOn(bool on);

    // The application object's full-screen ad.
    static void ShowFullScreenAd();
    // Second activity class.
    static void ShowAdColonyAd();

    // Host JNI bridge class. The share sheet always gets "Image_Save.png",
    // the file the settings panel captures the screen to.
    static void Open_Share_Sheet();
    static void saveToGallry(const std::string& path);
    static void StartRecording(const std::string& text);
    static void StopRecording();

    // What the host last said about a video ad (false until it said anything).
    static bool isAdcolonyAdAvailable();

    // Launch hooks; the Android host needs nothing from them.
    static void Initialize_AdmobBanner();
    static void LoadORBPromotion();

    // The host's request to shrink the running scene for a banner: `text` is
    // the host's number (null when the host sent no string). See demoClass.cpp.
    static void ScaleMyView_Global(const char* text);
};
