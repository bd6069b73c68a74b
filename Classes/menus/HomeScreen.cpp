/*
 * Builds the title screen, animates it and answers its touches. init() lays out the backdrop,
 * garden, character and buttons, and timers then bring in the note particles, the sung title and
 * the host's own button. Touches are tested by hand against the sprites' boxes, while the
 * more-apps button is a menu item that reports through menu_Action. The shared `music` flag
 * decides whether the notes show, and titleSongFlag holds back title taps while the song runs. A
 * tap on play shuts off input and, 1.3 s later, the chooser replaces the scene.
 */
#include "HomeScreen.h"

#include "GameApplication.h"
#include "Navigation.h"
#include "RigValues.h"
#include "SceneRows.h"
#include "SharedState.h"
#include "SoundLevels.h"
#include "demoClass.h"
#include "actions/Action.h"
#include "host/Director.h"
#include "core/Log.h"

using namespace engine;

#ifndef TIARA_PUBLISHER_STORE_NAME
// Used only when the build does not define the name itself.
#define TIARA_PUBLISHER_STORE_NAME "Tiara Games"
#endif

namespace {

// The title's top-right branch hangs from the right edge.
constexpr GardenPropPlace kTitleBranch{"top_r_obj02.png", {1024, 375}};

// The buttons and the title start off the screen and come in.
constexpr SpriteRow kSoundShelf{"sound-shelf.png", {-10000, 225}, stretched(), kCentre, 1};
constexpr SpriteRow kSoundButton{"sound.png", {-10000, 305}, stretched(), kCentre, 1};
constexpr SpriteRow kPlayButton{"play.png", {10000, 269}, fit()};
constexpr SpriteRow kTitle{"title.png", {1300, 637}, stretched(), kCentre, 1};
// Where the entrance moves end. The notes also appear at the sound button's home and the sparkle
// at the play button's, so changing a home moves its particles too.
constexpr Vec2 kSoundShelfHome{95, 225};
constexpr Vec2 kSoundButtonHome{55, 305};
constexpr Vec2 kPlayButtonHome{335, 269};
constexpr Vec2 kTitleHome{491, 637};
constexpr Vec2 kMoreAppsMenu{950, 700};

// particle_create indexes this list by the size of notes_, so the two must keep the same length.
constexpr const char* kNotes[] = {"note_lightBlue.plist", "note_green.plist", "note_pink.plist"};
constexpr int kNotesZ = 100;
constexpr const char* kPlaySparkle = "Play_btn_particale.plist";
constexpr int kPlaySparkleZ = 200;

constexpr const char* kTitleSong = "SPLASHERY .mp3";
// Seconds for which title taps are held back once the song starts: a fixed time, not read from the
// sound file.
constexpr float kTitleSongLength = 2.0f;
constexpr const char* kStoreSearch = "market://search?q=pub:";

}  // namespace

std::unique_ptr<Scene> HomeScreen::scene() { return makeScreenScene<HomeScreen>(); }

const char* HomeScreen::publisherStoreName() { return TIARA_PUBLISHER_STORE_NAME; }

// "Tiara Games" ends the address as "Tiara%20Games"; an empty name leaves the bare search prefix.
std::string HomeScreen::moreAppsURL(std::string_view publisher) {
    // The name is a query value: everything but the unreserved characters is percent-encoded.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = kStoreSearch;
    // Unsigned, so that a byte above 127 still shifts to an index from 8 to 15 in kHex; a negative
    // char would index before the table. A multi-byte character is encoded byte by byte.
    for (unsigned char c : publisher) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            url += char(c);
        } else {
            url += '%';
            // High half first: a space is 0x20, which gives '2' and then '0'.
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

bool HomeScreen::init() {
    if (!ScreenLayer::init()) return false;  // touches on
    rig_.configure(kHomeScreenRig);
    setSoundLevelsFromMusic();

    backdrop_.configure(kHomeScreenBackdrop);
    backdrop_.buildBackground(this, {this, &HomeScreen::bg_anim});
    sun_ = backdrop_.buildSun(this);
    backdrop_.buildClouds(this);
    GardenPrincess::buildGarden(this);
    buildCharacter();
    buildDecorations();
    buildButtons();

    scheduleOnce(&HomeScreen::particle_create, 0.2f);
    scheduleOnce(&HomeScreen::loadMoreAppPopup, 1.0f);
    finishBuild();
    return true;
}

// The rig moves the nodes girl_ points to, so she is built first and her parts are attached before
// breathing, waving and blinking start.
void HomeScreen::buildCharacter() {
    girl_ = GardenPrincess::build(this);
    rig_.attachLayers(girl_.bodyLayer, girl_.headLayer);
    rig_.attachEyes(girl_.eyeballLeft, girl_.eyeballRight);
    rig_.attachEyelids(girl_.eyelids);
    rig_.attachHand(girl_.hand);
    Character_Breathing();
    // Each interval is drawn once, now.
    rig_.startWaving({this, &HomeScreen::girl_animation});
    rig_.startBlinking({this, &HomeScreen::eye_animation_girl});
}

void HomeScreen::buildDecorations() {
    GardenPrincess::buildWaterAndTap(this);
    GardenPrincess::buildProps(this, kTitleBranch);
}

void HomeScreen::buildButtons() {
    const float fit = layout::fit();
    const float x = layout::stretchedX();
    const float y = layout::stretchedY();

    soundShelf_ = addSpriteRow(this, kSoundShelf);
    soundShelf_->runAction(easeBounceIn(moveTo(0.5f, layout::pos(kSoundShelfHome))));
    soundButton_ = addSpriteRow(this, kSoundButton);
    // The endless pulse has to come last, since nothing after it would ever run. It begins when
    // the 0.5 s entrance is over, and each round takes 0.7 s.
    soundButton_->runAction(sequence(easeBounceIn(moveTo(0.5f, layout::pos(kSoundButtonHome))),
                                     repeatForever(sequence(delayTime(0.1f), scaleTo(0.2f, 1.1f * fit),
                                                            scaleTo(0.2f, 0.9f * fit), scaleTo(0.2f, fit)))));

    playButton_ = addSpriteRow(this, kPlayButton);
    ParticleSystem::preload(kPlaySparkle);                            // its sparkle, ready with the screen
    for (const char* notes : kNotes) ParticleSystem::preload(notes);  // made 0.2 s after the build
    // A round waits 5 s, then raises the height by a tenth and back twice at 0.4 s each, so it
    // lasts 5.8 s.
    playButton_->runAction(sequence(
        easeBounceIn(moveTo(0.5f, layout::pos(kPlayButtonHome))),
        repeatForever(sequence(delayTime(5), repeat(sequence(scaleTo(0.2f, x, 1.1f * y), scaleTo(0.2f, x, y)), 2)))));

    title_ = addSpriteRow(this, kTitle);
    // A jump over no distance hops on the spot, so the title ends at its home.
    title_->runAction(sequence(easeElasticOut(moveTo(0.5f, layout::pos(kTitleHome))), jumpBy(1, {0, 0}, 20, 2)));
    // The flight takes 0.5 s and the hops 1 s, so the song starts about when the title comes to
    // rest.
    scheduleOnce(&HomeScreen::title_vocal, 1.5f);

    auto item = MenuItemImage::create("More_Apps.png", "More_Apps.png", this, &HomeScreen::menu_Action);
    item->setScale(fit);
    // menu_Action recognises the button by this tag alone.
    item->setTag(kMoreAppsTag);
    item->runAction(repeatForever(jumpBy(5, {0, 0}, 5, 6)));
    // Taken before the item is moved into the menu, after which `item` can no longer be used.
    moreAppsItem_ = item.get();
    auto menu = engine::Menu::createWith(std::move(item));
    menu->setPosition(layout::pos(kMoreAppsMenu));
    moreAppsMenu_ = addChild(std::move(menu), 10);
}

// --- The character and the backdrop ------------------------------------------

void HomeScreen::charEyeRotateStart(Vec2 point) { rig_.eyesFollow(point); }
void HomeScreen::charEyeRotateStop() { rig_.eyesGlideBack(); }
// startBlinking is given this method, which hands the call straight back to the rig.
// girl_animation does the same for waving, and bg_anim for the backdrop.
void HomeScreen::eye_animation_girl() { rig_.blink(); }
void HomeScreen::Character_Breathing() { rig_.breathe(); }
void HomeScreen::girl_animation() { rig_.wave(); }
void HomeScreen::bg_anim() { backdrop_.startCycle(); }

// --- Timers -------------------------------------------------------------------

void HomeScreen::title_vocal() {
    audio().playEffect(kTitleSong);
    const float x = layout::stretchedX();
    const float y = layout::stretchedY();
    // Four steps of 0.2 s, wide and then tall, make a round; two rounds take 1.6 s and end within
    // the 2 s for which taps are held back.
    title_->runAction(repeat(
        sequence(scaleTo(0.2f, 1.2f * x, y), scaleTo(0.2f, x, y), scaleTo(0.2f, x, 1.2f * y), scaleTo(0.2f, x, y)), 2));
    titleSongFlag = 1;
    // Without this timer the flag would stay up and the title would take no more taps.
    scheduleOnce(&HomeScreen::titleSound, kTitleSongLength);
}

void HomeScreen::titleSound() { titleSongFlag = 0; }

// With sound off the notes are still made, only hidden, so that switching sound on just has to
// show them.
void HomeScreen::particle_create() {
    const bool visible = music == 1;
    for (size_t i = 0; i < notes_.size(); ++i) {
        auto notes = ParticleSystem::create(kNotes[i]);
        notes->setScale(layout::fit());
        notes->setPosition(layout::pos(kSoundButtonHome));
        notes->setVisible(visible);
        notes_[i] = addChild(std::move(notes), kNotesZ);
    }
}

void HomeScreen::loadMoreAppPopup() { demoClass::ORBPromotion_ShowMoreButton(); }

// A null item counts as kNoTag, and a tag other than kMoreAppsTag is only logged.
void HomeScreen::menu_Action(Node* item) {
    const int tag = item ? item->tag() : kNoTag;
    engine::log("%d", tag);
    if (tag == kMoreAppsTag) Call_MoreAPP();
}

void HomeScreen::Call_MoreAPP() {
    GameApplication* application = GameApplication::instance();
    if (!application) {
        engine::log("more apps: no application object to open the store with");
        return;
    }
    application->openURL(moreAppsURL(publisherStoreName()));
}

void HomeScreen::replace_scene() { director().replaceScene(chooserScene()); }

// --- Touches and the back key -------------------------------------------------

void HomeScreen::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    lastTouch_ = touchLocation(touches);
    // Every test is made for every touch: one touch can trigger several.
    if (soundButton_->boundingBox().containsPoint(lastTouch_)) tapSoundButton();
    if (playButton_->boundingBox().containsPoint(lastTouch_)) tapPlayButton();
    if (titleSongFlag == 0 && title_->boundingBox().containsPoint(lastTouch_)) tapTitle();
    if (sun_ && sun_->boundingBox().containsPoint(lastTouch_)) tapSun();
}

// The eyes follow only once the finger moves, not on the first touch; touchesEnded asks for the
// glide back even after a plain tap.
void HomeScreen::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    lastTouch_ = touchLocation(touches);
    charEyeRotateStart(lastTouch_);
}

void HomeScreen::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    // Kept local, so lastTouch_ still holds the last point pressed or dragged to, not the release.
    const Vec2 point = touchLocation(touches);
    charEyeRotateStop();
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", point.x, point.y);
}

// Returns no object, despite the name: it sends the getInstance call to the host activity.
void HomeScreen::keyBackClicked() { demoClass::getInstance(); }

void HomeScreen::tapSoundButton() {
    audio().playEffect("other button.mp3");
    const float x = layout::stretchedX();
    const float y = layout::stretchedY();
    // The steps squash the button wide and tall in turn, and the last one brings it back to the
    // plain fit scale.
    soundButton_->runAction(sequence(scaleTo(0.1f, 1.1f * x, y), scaleTo(0.1f, x, 1.1f * y), scaleTo(0.1f, 1.1f * x, y),
                                     scaleTo(0.1f, x, 1.1f * y), scaleTo(0.1f, layout::fit())));
    // Each branch changes the notes, the music, the effects volume and the flag together; changing
    // one alone would let the picture and the sound disagree.
    if (music == 1) {
        setNotesVisible(false);
        // Paused rather than stopped, so the other branch can resume it.
        audio().pauseBackgroundMusic();
        audio().setEffectsVolume(0);
        music = 0;
    } else {
        setNotesVisible(true);
        audio().resumeBackgroundMusic();
        audio().setEffectsVolume(1);
        audio().setBackgroundMusicVolume(0.2f);
        music = 1;
    }
}

void HomeScreen::tapPlayButton() {
    audio().playEffect("play button.mp3");
    playButton_->runAction(sequence(skewTo(0.3f, 0, 5), skewTo(0.3f, 0, -5), skewTo(0.3f, 0, 0)));
    levelNO = 0;
    auto sparkle = ParticleSystem::create(kPlaySparkle);
    sparkle->setScale(layout::fit());
    sparkle->setPosition(layout::pos(kPlayButtonHome));
    addChild(std::move(sparkle), kPlaySparkleZ);
    // Leaves time for the 0.9 s wobble above to finish before the scene goes.
    scheduleOnce(&HomeScreen::replace_scene, 1.3f);
    // The screen is leaving: nothing else is tapped until the chooser comes,
    // the more-apps button (a menu with touches of its own) included; the
    // chooser's pictures are made ready meanwhile.
    setTouchEnabled(false);
    moreAppsMenu_->setTouchEnabled(false);
    // Takes the same function that replace_scene calls when the timer fires.
    director().prepareNext(chooserScene);
}

void HomeScreen::tapTitle() {
    audio().playEffect(kTitleSong);
    const float tilt = 4 * layout::fit();
    // With a fit of 1 the angle goes to 4, -4 and 0. A round takes 0.5 s, so the rocking ends well
    // before taps return.
    title_->runAction(repeat(sequence(rotateTo(0.2f, tilt), rotateTo(0.2f, -tilt), rotateTo(0.1f, 0)), 2));
    titleSongFlag = 1;
    scheduleOnce(&HomeScreen::titleSound, kTitleSongLength);
}

void HomeScreen::tapSun() {
    const float fit = layout::fit();
    // The targets are absolute scales, not steps from the current one, so repeated taps cannot add
    // up and the sun settles at its fit scale.
    sun_->runAction(repeat(sequence(scaleTo(0.2f, 1.2f * fit), scaleTo(0.2f, 0.9f * fit), scaleTo(0.1f, fit)), 2));
}

void HomeScreen::setNotesVisible(bool visible) {
    // Before particle_create the notes do not exist yet; they will read `music` then.
    for (ParticleSystem* notes : notes_)
        if (notes) notes->setVisible(visible);
}
