#pragma once
// The activity chooser: a pool-side garden with the princess breathing,
// blinking and waving in the middle, and over it a sliding row of the four
// activities. Choosing the centred one plays a sparkle and, a second later,
// starts that activity. The back button and the back key return to the title.

#include <array>
#include <memory>

#include "Backdrop.h"
#include "CharacterRig.h"
#include "GardenPrincess.h"
#include "ScreenFrame.h"
#include "nodes/Layer.h"
#include "nodes/Menu.h"
#include "nodes/Sprite.h"

class PagedScrollLayer;

class LevelSelection : public ScreenLayer {
public:
    static constexpr int kActivityCount = 4;
    // An entry's tag is this plus its activity number.
    static constexpr int kEntryTagBase = 1000;
    static constexpr float kChoiceDelay = 1.0f;
    static constexpr float kTransitionSeconds = 1.0f;

    static std::unique_ptr<engine::Scene> scene();
    bool init() override;

    // The back button; the entries take their own touches.
    void touchesBegan(const engine::TouchSet& touches) override;
    // A fade to the title screen, effects silenced.
    void keyBackClicked() override;

    // The callback of every entry: its tag less 1000 is the activity.
    void Level_Method(engine::Node* item);
    // Starts the chosen activity; 1 s after the choice.
    void gotoNextLevel();
    // Asks for a full-screen ad on every showing but the first after launch.
    void Fullad();

    void bg_anim();
    void girl_animation();
    void eye_animation_girl();
    void Character_Breathing();

    // What the screen shows, for tests and tools.
    engine::Sprite* background() const { return backdrop_.background(); }
    engine::Sprite* backButton() const { return backButton_; }
    engine::Sprite* eyelids() const { return girl_.eyelids; }
    engine::Sprite* wavingHand() const { return girl_.hand; }
    engine::Layer* bodyLayer() const { return girl_.bodyLayer; }
    engine::Layer* headLayer() const { return girl_.headLayer; }
    PagedScrollLayer* pager() const { return pager_; }
    // The entry of activity 1..4, or null.
    engine::MenuItemImage* entry(int number) const;
    int chosenActivity() const { return chosenLevel; }
    const Backdrop& backdrop() const { return backdrop_; }
    const CharacterRig& rig() const { return rig_; }

private:
    void buildCharacter();
    void buildEntries();

    Backdrop backdrop_;
    CharacterRig rig_;

    engine::Sprite* backButton_ = nullptr;
    GardenPrincess girl_;
    std::array<engine::MenuItemImage*, kActivityCount + 1> entries_{};  // by activity number; [0] unused
    PagedScrollLayer* pager_ = nullptr;
    int32_t chosenLevel = 0;  // 0 until an activity is chosen
};
