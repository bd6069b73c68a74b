#pragma once
// The title screen: the princess in her bath in a sunny garden, the title
// flying in and sung, the sound and play buttons bouncing in, a more-apps
// button hopping in a corner. Play leads to the activity chooser.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Backdrop.h"
#include "CharacterRig.h"
#include "GardenPrincess.h"
#include "ScreenFrame.h"
#include "nodes/Menu.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"

class HomeScreen : public ScreenLayer {
public:
    // The publisher's name as the store knows it, a build setting
    // (TIARA_PUBLISHER_STORE_NAME); the more-apps button searches the store
    // for its apps.
    static const char* publisherStoreName();
    static constexpr int kMoreAppsTag = 103;

    static std::unique_ptr<engine::Scene> scene();
    bool init() override;

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // Tells the host activity; the title screen stays and its back key stays on.
    void keyBackClicked() override;

    // The character and the backdrop.
    void charEyeRotateStart(engine::Vec2 point);
    void charEyeRotateStop();
    void eye_animation_girl();
    void Character_Breathing();
    void girl_animation();
    void bg_anim();

    // Sings the title song and animates the title; title taps wait while it plays.
    void title_vocal();
    // The title song is over: the title takes taps again.
    void titleSound();
    // The three note particles, shown while sound is on.
    void particle_create();
    void loadMoreAppPopup();
    void menu_Action(engine::Node* item);
    void Call_MoreAPP();
    // To the activity chooser, without a transition.
    void replace_scene();

    // "market://search?q=pub:" followed by the publisher's name as a query value.
    static std::string moreAppsURL(std::string_view publisher);

    // What the screen shows, for tests and tools.
    engine::Sprite* soundButton() const { return soundButton_; }
    engine::Sprite* soundShelf() const { return soundShelf_; }
    engine::Sprite* playButton() const { return playButton_; }
    engine::Sprite* title() const { return title_; }
    engine::Sprite* sun() const { return sun_; }
    engine::Sprite* eyeballLeft() const { return girl_.eyeballLeft; }
    engine::Sprite* eyeballRight() const { return girl_.eyeballRight; }
    engine::Sprite* eyelids() const { return girl_.eyelids; }
    engine::Sprite* wavingHand() const { return girl_.hand; }
    engine::Layer* headLayer() const { return girl_.headLayer; }
    engine::Layer* bodyLayer() const { return girl_.bodyLayer; }
    engine::MenuItemImage* moreAppsItem() const { return moreAppsItem_; }
    const std::array<engine::ParticleSystem*, 3>& noteParticles() const { return notes_; }
    const Backdrop& backdrop() const { return backdrop_; }
    const CharacterRig& rig() const { return rig_; }
    bool isTitleSongPlaying() const { return titleSongFlag != 0; }
    engine::Vec2 lastTouchPoint() const { return lastTouch_; }

private:
    void buildCharacter();
    void buildDecorations();
    void buildButtons();
    void tapSoundButton();
    void tapPlayButton();
    void tapTitle();
    void tapSun();
    void setNotesVisible(bool visible);

    Backdrop backdrop_;
    CharacterRig rig_;

    engine::Sprite* sun_ = nullptr;
    GardenPrincess girl_;
    engine::Sprite* soundShelf_ = nullptr;
    engine::Sprite* soundButton_ = nullptr;
    engine::Sprite* playButton_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Menu* moreAppsMenu_ = nullptr;
    engine::MenuItemImage* moreAppsItem_ = nullptr;
    std::array<engine::ParticleSystem*, 3> notes_{};

    engine::Vec2 lastTouch_;
    int32_t titleSongFlag = 0;  // 1 while the title song plays and title taps are ignored
};
