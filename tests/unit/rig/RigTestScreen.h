#pragma once
// A small screen that shows a character and a backdrop the way the game's
// screens do: it builds the sprites, hands them to the shared rig and
// backdrop, and keeps the member functions the screens keep, forwarding to
// them. Each member counts its calls so tests can see when a timer fired.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Backdrop.h"
#include "CharacterRig.h"
#include "EngineTestFixture.h"
#include "RigValues.h"
#include "ScreenFrame.h"

// Where a screen's rows put the character's sprites, in design units.
struct CharacterPlaces {
    engine::Vec2 eyeLeft, eyeRight;
    engine::Vec2 eyelids;
    const char* eyelidPicture;
    engine::Vec2 hand;
    const char* handPicture;
    engine::Vec2 lips;
    const char* lipsPicture;
};

inline constexpr CharacterPlaces kTitlePlaces{{600, 423}, {645, 420},          {623, 423}, "P1_char2_eye_ani_1.png",
                                              {616, 283}, "girl_R-hand01.png", {622, 382}, "girl_lips_3_01.png"};
inline constexpr CharacterPlaces kBathPlaces{{400, 575}, {447, 572}, {423, 575}, "P1_char2_eye_ani_1.png",
                                             {0, 0},     nullptr,    {424, 534}, "P1_char1_lips_1.png"};

class RigTestScreen : public ScreenLayer {
public:
    RigTestScreen(const CharacterValues& character, const CharacterPlaces& places,
                  std::optional<BackdropValues> backdrop = std::nullopt)
        : characterValues_(character), places_(places), backdropValues_(backdrop) {}

    bool init() override {
        if (!ScreenLayer::init()) return false;
        if (backdropValues_) {
            backdrop.configure(*backdropValues_);
            backdrop.buildBackground(this, {this, &RigTestScreen::bg_anim});
            backdrop.buildSun(this);
            backdrop.buildClouds(this);
        }
        rig.configure(characterValues_);
        bodyLayer = addChild(engine::Layer::create());
        headLayer = addChild(engine::Layer::create());
        bodyLayer->setAnchorPoint({0.5f, 0});
        headLayer->setAnchorPoint({0.5f, 0});
        rig.attachLayers(bodyLayer, headLayer);

        eyeLeft = addTo(headLayer, "eyeball_L.png", places_.eyeLeft);
        eyeRight = addTo(headLayer, "eyeball_R.png", places_.eyeRight);
        rig.attachEyes(eyeLeft, eyeRight);
        eyelids = addTo(headLayer, places_.eyelidPicture, places_.eyelids);
        rig.attachEyelids(eyelids);
        lips = addTo(headLayer, places_.lipsPicture, places_.lips);
        rig.attachLips(lips, {this, &RigTestScreen::charSmileAnim});
        if (places_.handPicture) {
            hand = addTo(bodyLayer, places_.handPicture, places_.hand);
            rig.attachHand(hand);
        }
        finishBuild();
        return true;
    }

    // The idle timers in the order the title screen starts them.
    void startIdleTimers() {
        rig.startWaving({this, &RigTestScreen::girl_animation});
        rig.startBlinking({this, &RigTestScreen::eye_animation_girl});
    }

    // The screens' own names, forwarding to the shared pieces.
    void charEyeRotateStart(engine::Vec2 point) { rig.eyesFollow(point); }
    void charEyeRotateStop() { rig.eyesGlideBack(); }
    void eye_animation_girl() {
        ++blinks;
        rig.blink();
    }
    void girl_animation() {
        ++waves;
        rig.wave();
    }
    void Character_Breathing() { rig.breathe(); }
    void charSmileAnim() {
        ++smiles;
        rig.express(Expression::Smile);
    }
    void charSadAnim() { rig.express(Expression::Sad); }
    void charIritateExpression() { rig.express(Expression::Irritated); }
    void charSoulExpression() { rig.express(Expression::Blissful); }
    void bg_anim() {
        ++cycles;
        backdrop.startCycle();
    }

    CharacterRig rig;
    Backdrop backdrop;
    engine::Node* bodyLayer = nullptr;
    engine::Node* headLayer = nullptr;
    engine::Sprite* eyeLeft = nullptr;
    engine::Sprite* eyeRight = nullptr;
    engine::Sprite* eyelids = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* hand = nullptr;
    int blinks = 0;
    int waves = 0;
    int smiles = 0;
    int cycles = 0;

private:
    static engine::Sprite* addTo(engine::Node* parent, const char* picture, engine::Vec2 at) {
        auto sprite = engine::Sprite::create(picture);
        sprite->setPosition(layout::pos(at.x, at.y));
        return parent->addChild(std::move(sprite));
    }

    CharacterValues characterValues_;
    CharacterPlaces places_;
    std::optional<BackdropValues> backdropValues_;
};

// A test on the simulated clock: the screen is built in frame 0 and every
// check names the time since the build.
class RigTest : public EngineTest {
protected:
    RigTestScreen* show(const CharacterValues& character, const CharacterPlaces& places,
                        std::optional<BackdropValues> backdrop = std::nullopt) {
        auto scene = engine::Scene::create();
        auto layer = std::make_unique<RigTestScreen>(character, places, backdrop);
        RigTestScreen* screen = layer.get();
        EXPECT_TRUE(layer->init());
        scene->addChild(std::move(layer));
        runScene(std::move(scene));
        return screen;
    }

    // Seconds since the build.
    double now() { return double(director().frameCount()) / 60.0; }

    // Steps until `seconds` have passed since the build.
    void stepTo(double seconds) {
        const auto target = (unsigned long long)std::llround(seconds * 60.0);
        ASSERT_GE(target, director().frameCount()) << "time runs forwards only";
        step(int(target - director().frameCount()));
    }

    // The pictures a sprite shows over the next `frames` frames, each change once.
    std::vector<std::string> picturesOver(const engine::Sprite* sprite, int frames) {
        std::vector<std::string> shown{sprite->picture()};
        for (int i = 0; i < frames; ++i) {
            step();
            if (sprite->picture() != shown.back()) shown.push_back(sprite->picture());
        }
        return shown;
    }
};

// Positions compare to a hundredth of a unit.
inline void expectAt(const engine::Node* node, engine::Vec2 expected, const char* what = "") {
    EXPECT_NEAR(node->positionX(), expected.x, 0.01f) << what;
    EXPECT_NEAR(node->positionY(), expected.y, 0.01f) << what;
}
