#include "LevelSelection.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Navigation.h"
#include "PagedScrollLayer.h"
#include "RigValues.h"
#include "SceneRows.h"
#include "SharedState.h"
#include "demoClass.h"
#include "actions/Action.h"
#include "audio/Audio.h"
#include "nodes/ParticleSystem.h"

using namespace engine;

namespace {

constexpr SpriteRow kForegroundFrame{"le_bg.png", {512, 384}, stretched(), kCentre, 2};

// Starts above the top edge and drops in a second after the build.
constexpr SpriteRow kBackButtonRow{"back_new.png", {75, 855}, fit(1.2f), kCentre, 2, sway(-10, 10, 3.5f)};
constexpr Vec2 kBackButtonRest{75, 700};
constexpr const char* kChoiceSparkle = "Play_btn_particale.plist";
constexpr float kBackButtonDropDelay = 1.0f;
constexpr float kBackButtonDropSeconds = 0.8f;

constexpr int kPagerZ = 2;
constexpr int kSparkleZ = 50;

std::string entryPicture(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%d.png", number);
    return name;
}

}  // namespace

std::unique_ptr<Scene> LevelSelection::scene() { return makeScreenScene<LevelSelection>(); }

bool LevelSelection::init() {
    if (!ScreenLayer::init()) return false;
    demoClass::ORBPromotion_ShowMoreButton();
    scheduleOnce(&LevelSelection::Fullad, 0);

    backdrop_.configure(kLevelSelectionBackdrop);
    backdrop_.buildBackground(this, {this, &LevelSelection::bg_anim});
    addSpriteRow(this, kForegroundFrame);

    backdrop_.buildSun(this);
    backdrop_.buildClouds(this);
    GardenPrincess::buildGarden(this);

    buildCharacter();

    GardenPrincess::buildWaterAndTap(this);
    GardenPrincess::buildProps(this);
    backButton_ = addSpriteRow(this, kBackButtonRow);
    backButton_->runAction(sequence(delayTime(kBackButtonDropDelay),
                                    easeBounceOut(moveTo(kBackButtonDropSeconds, layout::pos(kBackButtonRest)))));

    buildEntries();
    // Back from an activity, the row shows that activity's page.
    if (levelNO != 0 && pager_) pager_->moveToPage(levelNO);
    ParticleSystem::preload(kChoiceSparkle);  // the sparkle of a choice, ready with the screen

    finishBuild();
    return true;
}

void LevelSelection::buildCharacter() {
    // Her eyes do not follow the finger here, so the rig is not given the eyeballs.
    girl_ = GardenPrincess::build(this);
    rig_.configure(kLevelSelectionRig);
    rig_.attachLayers(girl_.bodyLayer, girl_.headLayer);
    rig_.attachEyelids(girl_.eyelids);
    rig_.attachHand(girl_.hand);
    Character_Breathing();
    rig_.startWaving({this, &LevelSelection::girl_animation});
    rig_.startBlinking({this, &LevelSelection::eye_animation_girl});
}

void LevelSelection::buildEntries() {
    std::vector<std::unique_ptr<MenuItem>> row;
    for (int number = 1; number <= kActivityCount; ++number) {
        const std::string picture = entryPicture(number);
        auto item = MenuItemImage::create(picture, picture, this, &LevelSelection::Level_Method);
        item->setScale(layout::fit());
        item->setTag(kEntryTagBase + number);
        entries_[size_t(number)] = item.get();
        row.push_back(std::move(item));
    }
    auto pager = PagedScrollLayer::create(std::move(row), Rect(0, 0, 1024, 768));
    if (!pager) return;
    pager_ = addChild(std::move(pager), kPagerZ);
}

MenuItemImage* LevelSelection::entry(int number) const {
    return number >= 1 && number <= kActivityCount ? entries_[size_t(number)] : nullptr;
}

void LevelSelection::touchesBegan(const TouchSet& touches) {
    if (touches.empty() || !backButton_) return;
    if (!backButton_->boundingBox().containsPoint(touchLocation(touches))) return;
    audio().playEffect("other button.mp3");
    director().replaceScene(titleScene());
}

void LevelSelection::keyBackClicked() {
    // A choice still waiting for its second is given up: the child asked to
    // go back, and two scene changes must not race.
    unschedule(&LevelSelection::gotoNextLevel);
    leaveWithFade(&titleScene, kTransitionSeconds);
}

void LevelSelection::Level_Method(Node* item) {
    if (!item) return;
    const int number = item->tag() - kEntryTagBase;
    if (!entry(number)) return;
    // A choice was already made, or the back key was pressed.
    if (!isTouchEnabled()) return;
    setTouchEnabled(false);

    audio().playEffect("other button.mp3");
    audio().playEffect("GLARES.mp3");
    auto sparkle = ParticleSystem::create(kChoiceSparkle);
    sparkle->setPosition(layout::W() / 2, layout::H() / 2);
    sparkle->setScale(layout::stretchedX(), layout::stretchedY());
    addChild(std::move(sparkle), kSparkleZ);

    demoClass::ORBPromotion_HideMoreButton();
    chosenLevel = number;
    levelNO = number;
    scheduleOnce(&LevelSelection::gotoNextLevel, kChoiceDelay);
    // The activity's pictures are made ready while the sparkle plays.
    if (hasActivity(number)) director().prepareNext([number] { return activityScene(number); });
}

void LevelSelection::gotoNextLevel() {
    // An activity that does not exist: choosing it does nothing more than the sparkle.
    if (!hasActivity(chosenLevel)) return;
    // The chooser is leaving: its back key must not cut the transition short.
    setKeypadEnabled(false);
    director().replaceSceneWithProgressInOut(activityScene(chosenLevel), kTransitionSeconds);
}

void LevelSelection::Fullad() {
    if (ad > 0) demoClass::ShowFullScreenAd();
    ad += 1;
}

void LevelSelection::bg_anim() { backdrop_.startCycle(); }
void LevelSelection::girl_animation() { rig_.wave(); }
void LevelSelection::eye_animation_girl() { rig_.blink(); }
void LevelSelection::Character_Breathing() { rig_.breathe(); }
