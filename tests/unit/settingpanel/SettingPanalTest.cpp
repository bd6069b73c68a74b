/*
 * Drives a settings panel with simulated taps and frame steps, and checks its folding row of
 * buttons, the sound switch, the way to the chooser and the sharing of a picture. The fixture puts
 * a recording host and a recording renderer into the engine, then a small activity carries the
 * panel on top. Tests build the activity first, usually unfold the row, clear the recorded calls
 * and tap a button. What follows is read from the shared variables, the node tree and the recorded
 * audio, host, log and event entries. Time moves at 60 frames a second, so step(30) is half a
 * second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "EngineTestFixture.h"
#include "GameApplication.h"
#include "HostCallbacks.h"
#include "LevelSelection.h"
#include "SettingPanal.h"
#include "SharedState.h"
#include "actions/Action.h"
#include "render/Graphics.h"
#include "host/HostChannel.h"
#include "render/RenderQueue.h"

using engine::Vec2;

namespace {

// The buttons stand in one row at y 700, 100 units apart. The tests tap these points whether the
// row is folded or not, which shows who gets the touch when a button has shrunk away.
constexpr Vec2 kSettingButton{975, 700};
constexpr Vec2 kMenuButton{875, 700};
constexpr Vec2 kSoundButton{775, 700};
constexpr Vec2 kShareButton{675, 700};
// Both sound pictures are listed, so the check on a shared picture holds whichever way the sound
// switch stands.
constexpr const char* kPanelPictures[] = {"setting.png", "menu.png", "sound-on.png", "sound-off.png", "share.png"};

// A small activity: a backdrop, a character layer with a sprite inside, a
// timer of its own, and the panel on top as every activity adds it.
class TestActivity : public ScreenLayer {
public:
    // The order makes the tree the share tests rely on: backdrop, character and panel are direct
    // children, while the body is one level deeper.
    bool init() override {
        if (!ScreenLayer::init()) return false;
        auto backdrop = engine::Sprite::create("main_bg01.png");
        backdrop->setPosition(512, 384);
        // An endless turn of 10 degrees a second changes the rotation with the frames, so two
        // readings some frames apart tell a running node from a paused one.
        backdrop->runAction(engine::repeatForever(engine::rotateBy(1, 10)));
        // The local variable hides the member of the same name, so the member needs this->. The
        // tree takes ownership and the member keeps a plain pointer for the tests.
        this->backdrop = addChild(std::move(backdrop));
        character = addChild(engine::Layer::create());
        auto body = engine::Sprite::create("girl_body.png");
        body->setPosition(600, 300);
        body->runAction(engine::repeatForever(engine::rotateBy(1, 10)));
        this->body = character->addChild(std::move(body));
        schedule(&TestActivity::tick, 0.1f);
        panel = addChild(SettingPanal::create(), SettingPanal::kZOrder);
        return true;
    }
    // Counts only the touches that the panel's menus let through. Tests set it to zero just before
    // the tap they care about, because building and unfolding may involve other taps.
    void touchesBegan(const engine::TouchSet&) override { ++touchesReached; }
    void tick() { ++ticks; }

    // These pointers own nothing; they are good only as long as the activity's node tree lives.
    engine::Sprite* backdrop = nullptr;
    engine::Layer* character = nullptr;
    engine::Sprite* body = nullptr;  // a grandchild: not paused by a share
    SettingPanal* panel = nullptr;
    int touchesReached = 0;
    int ticks = 0;
};

// Keeps the pictures of every off-screen drawing, so a test can see what a capture shows.
class CapturingRenderer : public engine::Renderer {
public:
    // One list per off-screen drawing, with the picture names in the order the quads were queued.
    std::vector<std::vector<std::string>> captures;

    void drawFrame(const engine::RenderQueue&, engine::Size, int, int) override {}
    // Nothing is really drawn. Each quad leaves its texture name, or an empty string when it has
    // no texture, and the buffer is filled with 255 at four bytes a pixel: 1024 by 768 gives
    // 3,145,728 bytes. Returning true lets the capture go on to saving.
    bool drawOffscreen(const engine::RenderQueue& queue, engine::Size, int width, int height,
                       std::vector<uint8_t>& rgba) override {
        std::vector<std::string> pictures;
        for (const engine::Quad& quad : queue.quads()) pictures.push_back(quad.texture ? quad.texture->name : "");
        captures.push_back(std::move(pictures));
        rgba.assign(size_t(width) * size_t(height) * 4, 255);
        return true;
    }
    int drawCallsLastFrame() const override { return 0; }
    void invalidateGLState() override {}
};

class SettingPanalTest : public EngineTest {
protected:
    // Shared state outlives a single test, so it is reset before anything is built. Each plain
    // pointer is taken before the move, because the unique_ptr is empty afterwards and the engine
    // owns the object.
    SettingPanalTest() {
        resetSharedState();
        auto host = std::make_unique<engine::RecordingHostChannel>();
        host_ = host.get();
        engine().setHost(std::move(host));
        auto renderer = std::make_unique<CapturingRenderer>();
        renderer_ = renderer.get();
        engine().setRenderer(std::move(renderer));
    }

    // Sets activity_ and panel_ for the helpers below, so it must run before any of them that
    // reads the panel.
    TestActivity* build() {
        activity_ = screenOf<TestActivity>(runScene(makeScreenScene<TestActivity>()));
        EXPECT_NE(activity_, nullptr);
        panel_ = activity_->panel;
        return activity_;
    }
    // Waits the full second the row needs after the tap; a tap on an extra button before that
    // would not reach it.
    void unfold() {
        tap(kSettingButton);
        stepSeconds(1.0);
        ASSERT_EQ(Menu_Open_Close, 2);
        ASSERT_TRUE(extraButtonsTakeTouches());
    }
    // True as soon as one of the three menus is open. A false result therefore proves the whole
    // row closed, but a true one does not prove the whole row open, which is why the unfolding
    // test asks each menu separately.
    bool extraButtonsTakeTouches() const {
        return panel_->menuMenu()->isTouchEnabled() || panel_->soundMenu()->isTouchEnabled() ||
               panel_->shareMenu()->isTouchEnabled();
    }
    // The settings button is left out because it keeps scale 1 when the row is folded, while these
    // three go to 0.
    std::vector<engine::MenuItemImage*> extraButtons() const {
        return {panel_->menuButton(), panel_->soundButton(), panel_->shareButton()};
    }
    // The list is held in a local so that begin and end belong to the same container.
    size_t count(const std::string& effect) const {
        const auto played = effectsPlayed();
        return size_t(std::count(played.begin(), played.end(), effect));
    }
    // Only playEffect carries its file name, as in "playEffect other button.mp3". Other calls give
    // the bare operation, so volume levels have to be checked on the audio engine itself.
    std::vector<std::string> audioOps() {
        std::vector<std::string> ops;
        for (const auto& c : audio().calls) ops.push_back(c.op == "playEffect" ? c.op + " " + c.file : c.op);
        return ops;
    }
    std::vector<engine::HostCall> hostCalls(const std::string& method) const {
        std::vector<engine::HostCall> out;
        for (const auto& c : host_->calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    // Compares whole lines, so the text must match the log entry exactly and not just a part of
    // it.
    bool logged(const std::string& line) {
        const auto lines = events().logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    engine::RecordingHostChannel* host_ = nullptr;
    CapturingRenderer* renderer_ = nullptr;
    TestActivity* activity_ = nullptr;
    SettingPanal* panel_ = nullptr;
};

// --- Build ---------------------------------------------------------------------

struct SoundAtBuild {
    // 1 is sound on, 0 is sound off.
    int music;
    const char* soundPicture;
    float musicVolume, effectsVolume;
};
// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. It names the case in a failure message.
void PrintTo(const SoundAtBuild& c, std::ostream* os) { *os << "music " << c.music; }

class SettingPanalAtBuild : public SettingPanalTest, public ::testing::WithParamInterface<SoundAtBuild> {};

TEST_P(SettingPanalAtBuild, StartsFoldedWithTheSoundButtonAndLevelsFromTheSoundSwitch) {
    const SoundAtBuild c = GetParam();
    // The switch must be set before build(), since the panel picks its sound picture and the
    // volume levels from it while being built.
    music = c.music;
    Menu_Open_Close = 2;  // a panel of an earlier activity was left open
    build();

    EXPECT_EQ(Menu_Open_Close, 1);
    EXPECT_EQ(panel_->soundButton()->normalImage()->picture(), c.soundPicture);
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), c.musicVolume);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), c.effectsVolume);

    EXPECT_FLOAT_EQ(panel_->settingButton()->scale(), 1);
    EXPECT_TRUE(panel_->settingMenu()->isTouchEnabled());
    // Folded buttons stay in the tree at scale 0 and are not removed, so they can be asked for
    // their state at any time.
    for (engine::MenuItemImage* button : extraButtons()) EXPECT_EQ(button->scale(), 0);
    EXPECT_FALSE(extraButtonsTakeTouches());
    EXPECT_EQ(panel_->zOrder(), 100000);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, SettingPanalAtBuild,
                         ::testing::Values(SoundAtBuild{1, "sound-on.png", 0.3f, 1},
                                           SoundAtBuild{0, "sound-off.png", 0, 0}));

// --- Fold and unfold -------------------------------------------------------------

TEST_F(SettingPanalTest, UnfoldedButtonsTakeTouchesOneSecondAfterTheTap) {
    build();
    tap(kSettingButton);
    EXPECT_EQ(Menu_Open_Close, 2);
    EXPECT_EQ(count("other button.mp3"), 1u);

    // 59 frames are just short of one second; the next step is the 60th and opens all three menus.
    step(59);
    EXPECT_FALSE(extraButtonsTakeTouches());
    step();
    EXPECT_TRUE(panel_->menuMenu()->isTouchEnabled());
    EXPECT_TRUE(panel_->soundMenu()->isTouchEnabled());
    EXPECT_TRUE(panel_->shareMenu()->isTouchEnabled());

    // Every button has ended its flip upright at the fit scale.
    for (engine::MenuItemImage* button :
         {panel_->settingButton(), panel_->menuButton(), panel_->soundButton(), panel_->shareButton()}) {
        EXPECT_FLOAT_EQ(button->scaleX(), 1);
        EXPECT_FLOAT_EQ(button->scaleY(), 1);
        EXPECT_FLOAT_EQ(button->rotation(), 0);
    }
}

TEST_F(SettingPanalTest, ButtonsFlipInOneAfterAnother) {
    build();
    tap(kSettingButton);
    step(6);  // 0.1 s: the menu button starts, the sound and share buttons still wait
    // Exactly 0 means the flip has not begun, as even its first frame would give some size.
    EXPECT_EQ(panel_->soundButton()->scale(), 0);
    EXPECT_EQ(panel_->shareButton()->scale(), 0);
    // 6 and 18 frames make 24, which at 60 a second is 0.4 s after the tap.
    step(18);  // 0.4 s: the menu button is squashed flat, half turned
    EXPECT_NEAR(panel_->menuButton()->scaleY(), 0.05f, 1e-4);
    EXPECT_NEAR(panel_->menuButton()->rotation(), 180, 1e-3);
}

TEST_F(SettingPanalTest, TappingSettingsTwiceWithinASecondNeverLetsTheExtraButtonsTakeTouches) {
    build();
    tap(kSettingButton);
    // The second tap comes half a second in, while the opening from the first tap is still
    // waiting.
    step(30);
    tap(kSettingButton);
    EXPECT_EQ(Menu_Open_Close, 1);
    EXPECT_EQ(count("other button.mp3"), 2u);
    // 120 frames are two seconds, well past the moment when the first tap would have opened the
    // row. Checking every frame also catches an opening that lasts for a single frame.
    for (int frame = 0; frame < 120; ++frame) {
        step();
        ASSERT_FALSE(extraButtonsTakeTouches()) << "frame " << frame;
    }
    for (engine::MenuItemImage* button : extraButtons()) EXPECT_EQ(button->scale(), 0);
    EXPECT_FLOAT_EQ(panel_->settingButton()->scale(), 1);

    tap(kMenuButton);  // where the folded menu button sits
    step();
    // The same activity still running shows that the tap did not work the menu button.
    EXPECT_EQ(screenOf<TestActivity>(director().runningScene()), activity_);
}

TEST_F(SettingPanalTest, FoldingStopsTheButtonsTakingTouchesFromTheNextFrame) {
    build();
    unfold();
    tap(kSettingButton);
    EXPECT_EQ(Menu_Open_Close, 1);
    step();
    EXPECT_FALSE(extraButtonsTakeTouches());
    stepSeconds(1);
    for (engine::MenuItemImage* button : extraButtons()) EXPECT_EQ(button->scale(), 0);
}

TEST_F(SettingPanalTest, SettingsDoesNothingWhenThePanelStateIsUnknown) {
    build();
    // 1 is folded and 2 is unfolded; 0 is neither. It is set after build(), which puts the
    // variable back to 1.
    Menu_Open_Close = 0;
    tap(kSettingButton);
    EXPECT_EQ(Menu_Open_Close, 0);
    EXPECT_EQ(count("other button.mp3"), 0u);
}

// --- What the activity under the panel gets ----------------------------------------

struct TouchUnderPanel {
    bool unfolded;
    // Touches expected at the activity for one tap on the sound button's place.
    int reachesActivity;
};
void PrintTo(const TouchUnderPanel& c, std::ostream* os) { *os << (c.unfolded ? "unfolded" : "folded"); }

class SettingPanalTouchUnder : public SettingPanalTest, public ::testing::WithParamInterface<TouchUnderPanel> {};

TEST_P(SettingPanalTouchUnder, TapOnAnUnfoldedButtonIsTheButtonsAndFoldedItIsTheActivitys) {
    const TouchUnderPanel c = GetParam();
    build();
    if (c.unfolded) unfold();
    // Unfolding already tapped the settings button, so the count starts afresh and covers only the
    // tap below.
    activity_->touchesReached = 0;
    tap(kSoundButton);
    EXPECT_EQ(activity_->touchesReached, c.reachesActivity);
    // The switch starts at 1 after the reset. It turns to 0 only when the unfolded button took the
    // tap.
    EXPECT_EQ(music, c.unfolded ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(FoldedAndUnfolded, SettingPanalTouchUnder,
                         ::testing::Values(TouchUnderPanel{false, 1}, TouchUnderPanel{true, 0}));

// --- Sound -----------------------------------------------------------------------------

TEST_F(SettingPanalTest, SoundOffIsSilentAndKeepsTheTrackPlayingSoundOnResumesItWithAClick) {
    build();
    unfold();
    // Drops the calls from building and the click of unfolding, so the lists below hold only what
    // the sound button causes.
    audio().calls.clear();

    tap(kSoundButton);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(panel_->soundButton()->normalImage()->picture(), "sound-off.png");
    // The comparison covers order and length, so an extra call such as a click or a pause would
    // fail it.
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"setMusicVolume", "setEffectsVolume"}))
        << "no click, and the music is not paused";
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 0);
    EXPECT_FALSE(engine().audio().isBackgroundMusicPaused());

    audio().calls.clear();
    tap(kSoundButton);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(panel_->soundButton()->normalImage()->picture(), "sound-on.png");
    // The effects level is raised before the click is played; the other way round the click would
    // start at volume 0. The resume is sent although the track was never paused.
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"resumeMusic", "setEffectsVolume", "setMusicVolume",
                                                    "playEffect other button.mp3"}));
    EXPECT_FLOAT_EQ(engine().audio().backgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 1);
}

// --- Menu ------------------------------------------------------------------------------

TEST_F(SettingPanalTest, MenuStopsTheEffectsAndGoesToTheChooserWithoutATransition) {
    build();
    unfold();
    audio().calls.clear();
    events().clear();

    tap(kMenuButton);
    EXPECT_EQ(Menu_Open_Close, 1);
    const auto ops = audioOps();
    ASSERT_GE(ops.size(), 2u);
    // Stopping the effects has to come before the click, or it would cut the click off as well.
    // Only these first two calls are fixed; more may follow.
    EXPECT_EQ(ops[0], "stopAllEffects");
    EXPECT_EQ(ops[1], "playEffect other button.mp3");
    // The new scene is looked for after one more frame, not straight after the tap.
    step();
    EXPECT_NE(screenOf<LevelSelection>(director().runningScene()), nullptr);
    const auto requests = events().ofKind("sceneRequested");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].op, "none");
}

// --- Share -----------------------------------------------------------------------------

TEST_F(SettingPanalTest, SharedPictureShowsTheActivityWithoutThePanelsButtons) {
    build();
    unfold();
    tap(kShareButton);

    // Asserted, not just expected, because the next line reads the first capture.
    ASSERT_EQ(renderer_->captures.size(), 1u);
    const std::vector<std::string>& shown = renderer_->captures[0];
    EXPECT_NE(std::find(shown.begin(), shown.end(), "main_bg01.png"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "girl_body.png"), shown.end());
    for (const char* picture : kPanelPictures)
        EXPECT_EQ(std::find(shown.begin(), shown.end(), picture), shown.end()) << picture;
    for (engine::MenuItemImage* button :
         {panel_->settingButton(), panel_->menuButton(), panel_->soundButton(), panel_->shareButton()})
        EXPECT_TRUE(button->isVisible()) << "shown again after the capture";
}

TEST_F(SettingPanalTest, ShareSavesThePicturePausesTheActivityAndOpensTheShareSheet) {
    build();
    unfold();
    audio().calls.clear();
    tap(kShareButton);

    // The picture is a real file in the writable folder, so this test covers the saving too and
    // not only the recorded event.
    EXPECT_TRUE(std::filesystem::exists(writableDir() + "Image_Save.png"));
    const auto written = events().ofKind("fileWritten");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].name, "Image_Save.png");
    EXPECT_EQ(written[0].text, "1024x768");
    EXPECT_TRUE(logged("Image Captured Successfully"));

    const auto sheet = hostCalls("SaveImageAndroidJNI");
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0].role, "bridge");
    // The host is given the bare file name, without the folder.
    EXPECT_EQ(sheet[0].args, std::vector<std::string>{"Image_Save.png"});

    // The activity and its direct children stop; deeper nodes and the buttons go on.
    EXPECT_TRUE(activity_->isPaused());
    EXPECT_TRUE(activity_->backdrop->isPaused());
    EXPECT_TRUE(activity_->character->isPaused());
    EXPECT_TRUE(panel_->isPaused());
    EXPECT_FALSE(activity_->body->isPaused());
    EXPECT_EQ(audioOps().back(), "pauseAllEffects");
    // Half a second follows these readings. A running activity would tick about five times in it
    // and the backdrop would turn about 5 degrees, so equal values mean they are held.
    const int ticks = activity_->ticks;
    const float backdropTurn = activity_->backdrop->rotation();
    const float bodyTurn = activity_->body->rotation();
    step(30);
    EXPECT_EQ(activity_->ticks, ticks);
    EXPECT_EQ(activity_->backdrop->rotation(), backdropTurn);
    EXPECT_NE(activity_->body->rotation(), bodyTurn);

    // The child can still leave: the buttons keep working.
    tap(kMenuButton);
    step();
    EXPECT_NE(screenOf<LevelSelection>(director().runningScene()), nullptr);
}

// A share holds the panel's timers with the activity's; folding must still
// close the row at once, or the buttons shrinking away would take the child
// out of the activity.
TEST_F(SettingPanalTest, FoldingWhileAShareHoldsTheActivityStopsTheButtonsTakingTouches) {
    build();
    unfold();
    tap(kShareButton);
    ASSERT_TRUE(panel_->isSharePending());

    tap(kSettingButton);
    EXPECT_EQ(Menu_Open_Close, 1);
    // Checked without a step in between. The share holds the panel's timers, so the row has to
    // close within the tap itself, whereas the ordinary folding test allows one frame.
    EXPECT_FALSE(extraButtonsTakeTouches());
    activity_->touchesReached = 0;
    tap(kMenuButton);  // still full size: its shrink starts 0.3 s after the fold
    step();
    ASSERT_EQ(screenOf<TestActivity>(director().runningScene()), activity_);
    // The button is still drawn here at full size, yet the touch goes past it to the activity.
    EXPECT_EQ(activity_->touchesReached, 1);

    // When sharing is done the row stays closed.
    HostCallbacks::saveShareCallback();
    // A second is enough for a held opening or closing timer to run out once the panel goes on, so
    // a late reopening would show here.
    stepSeconds(1);
    EXPECT_FALSE(extraButtonsTakeTouches());
}

// The activity runs again when the host reports that sharing is done or when
// the app comes back from the share sheet, whichever comes first; the later
// one finds nothing left to undo.
enum class Resume { SharingDone, Foreground };
// The pair is a standard type, but lookup also searches the namespace of its template arguments,
// so GoogleTest finds this one through Resume.
void PrintTo(const std::pair<Resume, Resume>& order, std::ostream* os) {
    const auto name = [](Resume r) { return r == Resume::SharingDone ? "sharing done" : "foreground"; };
    *os << name(order.first) << " first, then " << name(order.second);
}

class SettingPanalShareResume : public SettingPanalTest,
                                public ::testing::WithParamInterface<std::pair<Resume, Resume>> {
protected:
    // The first way is the host's report and the second is the app's own return to the foreground;
    // both must end in the same undoing of the share.
    void resume(Resume how) {
        if (how == Resume::SharingDone) {
            HostCallbacks::saveShareCallback();
        } else {
            application_.applicationWillEnterForeground();
        }
    }
    GameApplication application_;
};

TEST_P(SettingPanalShareResume, ShareIsUndoneOnceWhicheverResumeComesFirst) {
    const auto [first, second] = GetParam();
    build();
    unfold();
    tap(kShareButton);
    ASSERT_TRUE(panel_->isSharePending());
    ASSERT_TRUE(activity_->isPaused());
    audio().calls.clear();

    resume(first);
    EXPECT_FALSE(panel_->isSharePending());
    // The casts give the list a single element type, without which the loop could not deduce it.
    // The body is left out because a share never pauses it.
    for (engine::Node* node : {static_cast<engine::Node*>(activity_), static_cast<engine::Node*>(activity_->backdrop),
                               static_cast<engine::Node*>(activity_->character), static_cast<engine::Node*>(panel_)})
        EXPECT_FALSE(node->isPaused());
    // A cleared pause flag alone would not prove that timers and actions run, so both are measured
    // over the next 30 frames.
    const int ticks = activity_->ticks;
    const float backdropTurn = activity_->backdrop->rotation();
    step(30);
    EXPECT_GT(activity_->ticks, ticks);
    EXPECT_NE(activity_->backdrop->rotation(), backdropTurn);

    resume(second);
    const auto ops = audioOps();
    // The calls were cleared before the first resume, so the count spans both. Exactly 1 means the
    // second resume added nothing.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "resumeAllEffects"), 1);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, SettingPanalShareResume,
                         ::testing::Values(std::pair{Resume::SharingDone, Resume::Foreground},
                                           std::pair{Resume::Foreground, Resume::SharingDone}));

// The share sheet sent the app to the background and the host reports the end
// of sharing before the app comes back: nothing may be heard from the
// background, so the activity and its effects wait for the foreground.
TEST_F(SettingPanalTest, SharingDoneInTheBackgroundResumesTheActivityOnlyInTheForeground) {
    GameApplication application;
    build();
    unfold();
    tap(kShareButton);
    // The app must be in the background before the report arrives; in the foreground the same
    // report would resume the activity at once.
    application.applicationDidEnterBackground();
    audio().calls.clear();

    HostCallbacks::saveShareCallback();
    EXPECT_TRUE(logged("Sharing Done"));
    // The report is logged but the share stays pending, which is what lets the return to the
    // foreground finish the job.
    EXPECT_TRUE(panel_->isSharePending());
    EXPECT_TRUE(activity_->isPaused());
    auto ops = audioOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "resumeAllEffects"), 0);

    application.applicationWillEnterForeground();
    EXPECT_FALSE(panel_->isSharePending());
    EXPECT_FALSE(activity_->isPaused());
    ops = audioOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "resumeAllEffects"), 1);
}

TEST_F(SettingPanalTest, AFailedCaptureIsNotSharedAndLeavesTheActivityRunning) {
    build();
    unfold();
    // A directory where the picture should go: the file cannot be written.
    std::filesystem::create_directories(writableDir() + "Image_Save.png/keep");
    audio().calls.clear();
    tap(kShareButton);

    // The pause belongs to a share that really opens. If the activity were paused here, no share
    // sheet would follow whose end could set it going again.
    EXPECT_FALSE(logged("Image Captured Successfully"));
    EXPECT_TRUE(logged("Image Capture Failed: \"Image_Save.png\" could not be saved"));
    EXPECT_TRUE(hostCalls("SaveImageAndroidJNI").empty());
    EXPECT_FALSE(activity_->isPaused());
    EXPECT_FALSE(panel_->isSharePending());
    const auto ops = audioOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "pauseAllEffects"), 0);
}

TEST_F(SettingPanalTest, ResumeAfterShareWithoutAShareDoesNothing) {
    build();
    audio().calls.clear();
    // The call names no panel, so it has to find the one that is sharing by itself. With none
    // sharing it must not touch the audio.
    SettingPanal::resumeAfterShare();
    EXPECT_TRUE(audio().calls.empty());
}

// The sharing panel is gone with its screen (the scene was replaced while the
// share sheet was up): the host's late report finds nothing to resume.
TEST_F(SettingPanalTest, ResumeAfterShareOnceTheSharingScreenIsGoneDoesNothing) {
    build();
    unfold();
    tap(kShareButton);
    ASSERT_TRUE(panel_->isSharePending());
    runScene(makeScreenScene<TestActivity>());
    // Gives the old scene a frame to go away. From here on activity_ and panel_ point to a screen
    // that is gone and must not be used.
    step();
    // Cleared after the scene change, so that any sounds from building the new activity do not
    // count.
    audio().calls.clear();
    SettingPanal::resumeAfterShare();
    EXPECT_TRUE(audio().calls.empty());
}

}  // namespace
