#pragma once
// Each screen's character and backdrop, one table per screen. A screen that
// wants its values next to itself may move its table into its own header.
//
// The eyeballs' rest positions, the eyelid picture at build and the hand
// picture at build are not here: they are where the screen's rows place those
// sprites (GardenPrincess for the title and the chooser), and the rig reads the
// rest positions back from the sprites.

#include "Backdrop.h"
#include "CharacterRig.h"

namespace rig_frames {

// The princess's blink, ending on the open eyes.
inline constexpr const char* kGirlBlink[] = {
    "P1_char2_eye_ani_1.png", "P1_char2_eye_ani_2.png", "P1_char2_eye_ani_3.png", "P1_char2_eye_ani_4.png",
    "P1_char2_eye_ani_3.png", "P1_char2_eye_ani_2.png", "P1_char2_eye_ani_1.png",
};
// The princess's blink at the pool (her eyes are drawn smaller there).
inline constexpr const char* kPoolBlink[] = {
    "YEani_1.png", "YEani_2.png", "YEani_3.png", "YEani_4.png",
    "YEani_4.png", "YEani_3.png", "YEani_2.png", "YEani_1.png",
};
inline constexpr const char* kBoyBlink[] = {
    "P4B_boy_eye_ani_1_03.png", "P4B_boy_eye_ani_2_03.png", "P4B_boy_eye_ani_3_03.png", "P4B_boy_eye_ani_4_03.png",
    "P4B_boy_eye_ani_4_03.png", "P4B_boy_eye_ani_3_03.png", "P4B_boy_eye_ani_2_03.png", "P4B_boy_eye_ani_1_03.png",
};
// clang-format off
inline constexpr const char* kGirlWave[] = {
    "girl_R-hand08-01.png", "girl_R-hand08-02.png", "girl_R-hand08-03.png",
};
// clang-format on

// Sparkling water at the pool of the garden (title, chooser, spa).
// clang-format off
inline constexpr const char* kGardenBackground[] = {
    "main_bg01.png", "main_bg02.png", "main_bg03.png", "main_bg04.png",
    "main_bg05.png", "main_bg05.png", "main_bg05.png", "main_bg05.png",
    "main_bg04.png", "main_bg03.png", "main_bg02.png",
    "main_bg01.png", "main_bg01.png", "main_bg01.png", "main_bg01.png",
};
inline constexpr const char* kPoolBackground[] = {
    "bg-down01_02.png", "bg-down02_02.png", "bg-down03_02.png", "bg-down04_02.png",
    "bg-down05_02.png", "bg-down05_02.png", "bg-down05_02.png", "bg-down05_02.png",
    "bg-down05_02.png", "bg-down05_02.png", "bg-down05_02.png",
    "bg-down04_02.png", "bg-down03_02.png", "bg-down02_02.png",
    "bg-down01_02.png", "bg-down01_02.png", "bg-down01_02.png", "bg-down01_02.png",
};
// clang-format on
// On the way back the third frame is held twice and the second is skipped.
// clang-format off
inline constexpr const char* kPartyBackground[] = {
    "Phase3_bg01.png", "Phase3_bg02.png", "Phase3_bg03.png", "Phase3_bg04.png",
    "Phase3_bg05.png", "Phase3_bg05.png", "Phase3_bg05.png", "Phase3_bg05.png",
    "Phase3_bg04.png", "Phase3_bg03.png", "Phase3_bg03.png",
    "Phase3_bg01.png", "Phase3_bg01.png", "Phase3_bg01.png", "Phase3_bg01.png",
};
// clang-format on

}  // namespace rig_frames

// Breathing in with a small rise and swell, out back to the ground.
inline constexpr Breath kGardenBreath{.rise = {0, 3}, .swell = 1.01f, .settle = {0, 0}};

inline constexpr CloudValues kGardenClouds{
    .picture = "cloud01.png", .lanes = {730, 750, 700}, .drift = 1600, .waitAfterJump = 0};

// --- HomeScreen (title) ----------------------------------------------------

inline constexpr CharacterValues kHomeScreenRig{
    .eyes = EyeValues{.followFactor = 0.008f},
    .blink = BlinkValues{.frames = {rig_frames::kGirlBlink, 0.1f}, .every = {3, 3}},  // 3, 4 or 5 s
    .wave = WaveValues{.frames = {rig_frames::kGirlWave, 0.05f}, .every = {1, 3}},    // 1, 2 or 3 s
    .headBreath = kGardenBreath,
};

inline constexpr BackdropValues kHomeScreenBackdrop{
    .background = {rig_frames::kGardenBackground, 0.15f},
    .clouds = kGardenClouds,
    .sun = {.picture = "sun.png", .position = {290, 685}},
};

// --- LevelSelection (chooser); her eyes do not follow here -----------------

inline constexpr CharacterValues kLevelSelectionRig{
    .blink = BlinkValues{.frames = {rig_frames::kGirlBlink, 0.1f}, .every = {1.5f}},
    .wave = WaveValues{.frames = {rig_frames::kGirlWave, 0.2f}, .every = {1.5f}},
    .headBreath = kGardenBreath,
};

inline constexpr BackdropValues kLevelSelectionBackdrop{
    .background = {rig_frames::kGardenBackground, 0.3f},
    .clouds = kGardenClouds,
    .sun = {.picture = "sun.png", .position = {290, 685}},
};

// --- BathView: no breathing, no wave, no backdrop cycle; lip expressions ---

inline constexpr CharacterValues kBathViewRig{
    .eyes = EyeValues{.followFactor = 0.002f},
    .blink = BlinkValues{.frames = {rig_frames::kGirlBlink, 0.1f}, .every = {4}},
    .lips =
        LipValues{
            .smile = {"P1_char1_lips_1.png", 0},
            .sad = {"P1_char1_lips_5.png", 1.5f},
            .irritated = {"P1_char1_lips_4.png", 1.0f},
            .blissful = {"P1_char1_lips_3.png", 3.5f},
            .closedEyes = "P1_char2_eye_ani_4.png",
        },
};

// --- Princess_Phase3 (spa and tea party) -----------------------------------

inline constexpr CharacterValues kPrincessPhase3Rig{
    .eyes = EyeValues{.followFactor = 0.002f},
    .blink = BlinkValues{.frames = {rig_frames::kGirlBlink, 0.1f}, .every = {3, 3}},
    .bodyBreath = kGardenBreath,
    .headBreath = kGardenBreath,
};

inline constexpr BackdropValues kPrincessPhase3Backdrop{
    .background = {rig_frames::kGardenBackground, 0.15f},
    .clouds = kGardenClouds,
    .sun = {.picture = "sun.png", .position = {601, 730}},
};

// --- Pool_View: no clouds, no sun ------------------------------------------

// On the deck chair: the body only pulses, the head settles 2 left and 3 up.
inline constexpr CharacterValues kPoolViewRig{
    .eyes = EyeValues{.followFactor = 0.005f},
    .blink = BlinkValues{.frames = {rig_frames::kPoolBlink, 0.1f}, .every = {2.5f}},
    .bodyBreath = Breath{.rise = {0, 0}, .swell = 1.007f, .settle = {0, 0}},
    .headBreath = Breath{.rise = {-2, 3}, .swell = 1.007f, .settle = {-2, 3}},
};

// Floating in the water (CharacterRig::breathe(layer, breath)).
inline constexpr Breath kPoolFloatingBodyBreath{.rise = {0, 3}, .swell = 1.01f, .settle = {0, 0}};
inline constexpr Breath kPoolFloatingHeadBreathWithBall{.rise = {-150, -310}, .swell = 1.01f, .settle = {-150, -310}};
inline constexpr Breath kPoolFloatingHeadBreathWithTube{.rise = {-145, -320}, .swell = 1.01f, .settle = {-145, -320}};

inline constexpr BackdropValues kPoolViewBackdrop{
    .background = {rig_frames::kPoolBackground, 0.15f},
};

// --- DancePartyView: two characters; one blink call blinks both ------------

inline constexpr CharacterValues kDancePartyGirlRig{
    .eyes = EyeValues{.followFactor = 0.008f},
    .blink = BlinkValues{.frames = {rig_frames::kGirlBlink, 0.1f}, .every = {4}},
};

inline constexpr CharacterValues kDancePartyBoyRig{
    .eyes = EyeValues{.followFactor = 0.008f},
    .blink = BlinkValues{.frames = {rig_frames::kBoyBlink, 0.1f}, .every = {4}},
};

inline constexpr BackdropValues kDancePartyViewBackdrop{
    .background = {rig_frames::kPartyBackground, 0.15f},
    .clouds = {.picture = "Phase3_cloud01.png", .lanes = {725, 675, 700}, .drift = 1800, .waitAfterJump = 0.01f},
    .sun = {.picture = "Phase3_sun.png",
            .position = {290, 685},
            .travel = SunTravel{.far = {1300, 685}, .back = {1, 685}, .legSeconds = 250}},
};
