#pragma once
// Process-wide variables through which the screens hand state to one another.
// Plain globals: everything runs on the engine thread.

#include <cstdint>

extern int32_t music;            // 1 sound on, 0 sound off
extern int32_t levelNO;          // last chosen activity; the chooser reopens on its page
extern int32_t Menu_Open_Close;  // settings panel: 1 folded, 2 unfolded
extern int32_t ad;               // times the chooser was shown since launch
extern int32_t topLightNo;       // tea-party top decoration, 0 none, 1..3
extern int32_t tableLightNo;     // tea-party table decoration, 0 none, 1..3
extern int32_t temp;             // the bath's rub-stroke counter
extern int32_t ScalePixels;      // the host's last view-scale value plus 1

// Back to the values the process starts with (tests run many launches in one process).
void resetSharedState();
