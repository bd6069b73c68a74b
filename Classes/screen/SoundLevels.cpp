/*
 * Applies the shared switch once per call: a later change of `music` is not picked up here until
 * the next call.
 */
#include "SoundLevels.h"

#include "SharedState.h"
#include "audio/Audio.h"
#include "host/Engine.h"

using namespace engine;

void setSoundLevelsFromMusic() {
    AudioEngine& sound = audio();
    if (music != 0) {
        sound.setEffectsVolume(1);
        sound.setBackgroundMusicVolume(0.3f);
    } else {
        sound.setEffectsVolume(0);
        sound.setBackgroundMusicVolume(0);
    }
}
