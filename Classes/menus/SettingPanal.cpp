#include "SettingPanal.h"

#include <array>
#include <vector>

#include "Navigation.h"
#include "SharedState.h"
#include "SoundLevels.h"
#include "demoClass.h"
#include "actions/Action.h"
#include "host/Director.h"
#include "core/Log.h"
#include "nodes/RenderTexture.h"

using namespace engine;

namespace {

constexpr const char* kClick = "other button.mp3";

// The flip a button makes when the row unfolds or folds: after `wait`, a half
// turn while it squashes flat, a half turn while it grows (or shrinks) to its
// end scale, then upright again.
ActionPtr flip(float wait, float turn, float endScale) {
    std::vector<ActionPtr> steps;
    if (wait > 0) steps.push_back(delayTime(wait));
    steps.push_back(spawn(rotateBy(0.3f, turn), scaleTo(0.3f, layout::stretchedX(), 0.05f * layout::stretchedY())));
    steps.push_back(spawn(easeBackInOut(scaleTo(0.2f, endScale)), rotateBy(0.2f, turn)));
    steps.push_back(rotateTo(0, 0));
    return sequence(std::move(steps));
}

}  // namespace

std::unique_ptr<SettingPanal> SettingPanal::create() {
    auto panel = std::make_unique<SettingPanal>();
    if (!panel->init()) return nullptr;
    return panel;
}

SettingPanal* SettingPanal::pausedByShare_ = nullptr;

SettingPanal::~SettingPanal() {
    if (pausedByShare_ == this) pausedByShare_ = nullptr;
}

void SettingPanal::resumeAfterShare() {
    if (pausedByShare_) pausedByShare_->ChangeLabelSelector();
}

MenuItemImage* SettingPanal::addButton(const char* picture, Vec2 position, int z, void (SettingPanal::*handler)(Node*),
                                       engine::Menu*& menuOut) {
    auto item = MenuItemImage::create(picture, "", this, handler);
    MenuItemImage* raw = item.get();
    auto menu = engine::Menu::createWith(std::move(item));
    menu->setPosition(layout::pos(position));
    menuOut = addChild(std::move(menu), z);
    return raw;
}

bool SettingPanal::init() {
    if (!ScreenLayer::init()) return false;  // touches on

    settingItem_ = addButton("setting.png", {975, 700}, 499, &SettingPanal::Setting, settingMenu_);
    menuItem_ = addButton("menu.png", {875, 700}, 502, &SettingPanal::Menu, menuMenu_);
    soundItem_ =
        addButton(music != 0 ? "sound-on.png" : "sound-off.png", {775, 700}, 503, &SettingPanal::Sound, soundMenu_);
    shareItem_ = addButton("share.png", {675, 700}, 504, &SettingPanal::Share, shareMenu_);
    soundItem_->normalImage()->mayShow(std::array{"sound-on.png", "sound-off.png"});  // ready for the switch

    settingItem_->setScale(layout::fit());
    settingMenu_->setTouchEnabled(true);
    // The row starts folded: the three extra buttons are invisible and take nothing.
    for (MenuItemImage* item : {menuItem_, soundItem_, shareItem_}) item->setScale(0);
    fun_settingTouchOff();

    Menu_Open_Close = 1;
    setSoundLevelsFromMusic();
    return true;
}

void SettingPanal::Setting(Node*) {
    if (Menu_Open_Close == 1) {
        unfold();
    } else if (Menu_Open_Close == 2) {
        fold();
    }
}

void SettingPanal::startFlip() {
    // A flip still under way gives way to the new one.
    for (MenuItemImage* item : buttons()) item->stopAllActions();
    for (engine::Menu* menu : {settingMenu_, menuMenu_, soundMenu_, shareMenu_}) menu->stopAllActions();
    audio().playEffect(kClick);
}

void SettingPanal::unfold() {
    startFlip();
    Menu_Open_Close = 2;

    const float fit = layout::fit();
    settingItem_->runAction(flip(0, 180, fit));
    menuItem_->runAction(flip(0.1f, 180, fit));
    soundItem_->runAction(flip(0.2f, 180, fit));
    shareItem_->runAction(flip(0.3f, 180, fit));

    // The extra buttons take touches only once they have had time to appear.
    unschedule(&SettingPanal::fun_settingTouchOn);
    if (isPaused()) {
        // A share holds this panel's timers until it is undone; the settings
        // button's menu keeps running, and the next flip (a fold) stops it.
        settingMenu_->runAction(sequence(delayTime(1.0f), call(this, &SettingPanal::fun_settingTouchOn)));
        return;
    }
    scheduleOnce(&SettingPanal::fun_settingTouchOn, 1.0f);
}

void SettingPanal::fold() {
    startFlip();
    Menu_Open_Close = 1;

    settingItem_->runAction(flip(0, -180, layout::fit()));
    menuItem_->runAction(flip(0.3f, -180, 0));
    soundItem_->runAction(flip(0.2f, -180, 0));
    shareItem_->runAction(flip(0.3f, -180, 0));

    // A pending enable from an unfold less than a second ago must not fire.
    unschedule(&SettingPanal::fun_settingTouchOn);
    unschedule(&SettingPanal::fun_settingTouchOff);
    scheduleOnce(&SettingPanal::fun_settingTouchOff, 0);
    // A share holds this panel's timers with the activity's until it is
    // undone; the row must close now, not when the activity runs again, or
    // the buttons shrinking away would still take the child's taps.
    if (isPaused()) fun_settingTouchOff();
}

void SettingPanal::fun_settingTouchOn() {
    for (engine::Menu* menu : {menuMenu_, soundMenu_, shareMenu_}) menu->setTouchEnabled(true);
}

void SettingPanal::fun_settingTouchOff() {
    for (engine::Menu* menu : {menuMenu_, soundMenu_, shareMenu_}) menu->setTouchEnabled(false);
}

void SettingPanal::Menu(Node*) {
    audio().stopAllEffects();
    audio().playEffect(kClick);
    Menu_Open_Close = 1;
    director().replaceScene(chooserScene());
}

void SettingPanal::Sound(Node*) {
    if (music == 1) {
        music = 0;
        soundItem_->setNormalPicture("sound-off.png");
        // The track keeps playing silently, so switching on continues it where it is.
        audio().setBackgroundMusicVolume(0);
        audio().setEffectsVolume(0);
    } else {
        music = 1;
        soundItem_->setNormalPicture("sound-on.png");
        audio().resumeBackgroundMusic();
        audio().setEffectsVolume(1);
        audio().setBackgroundMusicVolume(0.3f);
        audio().playEffect(kClick);  // heard only when switching on
    }
}

void SettingPanal::Share(Node*) {
    audio().playEffect(kClick);
    Node* activity = parent();
    if (!activity) {
        engine::log("Share: the settings panel is not inside a screen; nothing captured");
        return;
    }

    textures().removeAll();
    auto target = RenderTexture::create(int(layout::W()), int(layout::H()));
    // The picture shows the activity, never the panel's own buttons.
    for (MenuItemImage* item : buttons()) item->setVisible(false);
    target->render(*activity);
    for (MenuItemImage* item : buttons()) item->setVisible(true);

    if (!target->saveToFile(kShareFile)) {
        // Nothing to share: the activity keeps running and the share sheet stays closed.
        engine::log("Image Capture Failed: \"%s\" could not be saved", kShareFile);
        return;
    }
    engine::log("Image Captured Successfully");

    setPauseOfActivity(true);
    sharePending_ = true;
    pausedByShare_ = this;
    demoClass::Open_Share_Sheet();
}

void SettingPanal::ChangeLabelSelector() {
    sharePending_ = false;
    if (pausedByShare_ == this) pausedByShare_ = nullptr;
    if (parent()) setPauseOfActivity(false);
}

void SettingPanal::setPauseOfActivity(bool paused) {
    Node* activity = parent();
    // The activity and its direct children (this panel among them); deeper nodes keep running.
    std::vector<Node*> nodes{activity};
    nodes.insert(nodes.end(), activity->children().begin(), activity->children().end());
    for (Node* node : nodes) {
        if (paused) {
            node->pauseSchedulerAndActions();
        } else {
            node->resumeSchedulerAndActions();
        }
    }
    if (paused) {
        audio().pauseAllEffects();
    } else {
        audio().resumeAllEffects();
    }
}

void SettingPanal::touchesBegan(const TouchSet& touches) {
    if (!touches.empty()) lastTouch_ = touches.front()->location();
}

void SettingPanal::touchesMoved(const TouchSet& touches) {
    if (!touches.empty()) lastTouch_ = touches.front()->location();
}

void SettingPanal::touchesEnded(const TouchSet& touches) {
    if (!touches.empty()) lastTouch_ = touches.front()->location();
}
