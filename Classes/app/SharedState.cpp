/*
 * Defines the shared variables; their starting values are repeated in resetSharedState, so change
 * both places together.
 */
#include "SharedState.h"

int32_t music = 1;
int32_t levelNO = 0;
int32_t Menu_Open_Close = 0;
int32_t ad = 0;
int32_t topLightNo = 0;
int32_t tableLightNo = 0;
int32_t temp = 0;
int32_t ScalePixels = 0;

void resetSharedState() {
    music = 1;
    levelNO = 0;
    Menu_Open_Close = 0;
    ad = 0;
    topLightNo = 0;
    tableLightNo = 0;
    temp = 0;
    ScalePixels = 0;
}
