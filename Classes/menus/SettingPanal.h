#pragma once
// The settings overlay every activity shows in its top-right corner: a
// settings button that unfolds (and folds again) a row of three buttons to
// its left: back to the chooser, sound on/off, and share a picture of the
// activity. Each activity adds one panel above everything else.

#include <array>
#include <memory>

#include "ScreenFrame.h"
#include "nodes/Menu.h"

class SettingPanal : public ScreenLayer {
public:
    // The z-order an activity adds its panel at.
    static constexpr int kZOrder = 100000;
    // The file the share button writes into the writable directory.
    static constexpr const char* kShareFile = "Image_Save.png";

    // A built panel, for the activity to add at kZOrder (null if the build failed).
    static std::unique_ptr<SettingPanal> create();
    ~SettingPanal() override;
    // Undoes the pause of a share still in progress in the running scene, if
    // any: called when the host reports that sharing finished and when the app
    // returns to the foreground, whichever comes first.
    static void resumeAfterShare();

    bool init() override;

    // Button handlers.
    void Setting(engine::Node* sender);
    void Menu(engine::Node* sender);
    void Sound(engine::Node* sender);
    void Share(engine::Node* sender);

    // The three extra buttons' menus start or stop taking touches.
    void fun_settingTouchOn();
    void fun_settingTouchOff();
    // Resumes the parent, its direct children and the paused effects after a share.
    void ChangeLabelSelector();

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // What the panel shows, for the activity and for tests.
    engine::MenuItemImage* settingButton() const { return settingItem_; }
    engine::MenuItemImage* menuButton() const { return menuItem_; }
    engine::MenuItemImage* soundButton() const { return soundItem_; }
    engine::MenuItemImage* shareButton() const { return shareItem_; }
    engine::Menu* settingMenu() const { return settingMenu_; }
    engine::Menu* menuMenu() const { return menuMenu_; }
    engine::Menu* soundMenu() const { return soundMenu_; }
    engine::Menu* shareMenu() const { return shareMenu_; }
    bool isSharePending() const { return sharePending_; }
    engine::Vec2 lastTouchPoint() const { return lastTouch_; }

private:
    engine::MenuItemImage* settingItem_ = nullptr;
    engine::MenuItemImage* menuItem_ = nullptr;
    engine::MenuItemImage* soundItem_ = nullptr;
    engine::MenuItemImage* shareItem_ = nullptr;
    engine::Menu* settingMenu_ = nullptr;
    engine::Menu* menuMenu_ = nullptr;
    engine::Menu* soundMenu_ = nullptr;
    engine::Menu* shareMenu_ = nullptr;
    engine::Vec2 lastTouch_;     // GL coordinates
    bool sharePending_ = false;  // Share paused the activity; ChangeLabelSelector has not run yet
    // The panel whose share paused its activity, until it is undone or the
    // panel goes with its screen.
    static SettingPanal* pausedByShare_;

    engine::MenuItemImage* addButton(const char* picture, engine::Vec2 position, int z,
                                     void (SettingPanal::*handler)(engine::Node*), engine::Menu*& menuOut);
    std::array<engine::MenuItemImage*, 4> buttons() const { return {settingItem_, menuItem_, soundItem_, shareItem_}; }
    // Stops the running flips and clicks: the start of folding and unfolding.
    void startFlip();
    void unfold();
    void fold();
    void setPauseOfActivity(bool paused);
};
