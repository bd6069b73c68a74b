/*
 * Plays one music track and up to 32 effects at a time through SDL_mixer. open_ is set only once
 * the device is open, and the methods that reach the mixer do nothing without it. Effect files are
 * loaded on first use and kept until destruction, while a track is loaded anew for each
 * playMusic(). Two tables, channel to effect id and effect id to channel, are updated together so
 * that an effect can be stopped by its id.
 */
#include "platform/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "host/Engine.h"
#include "core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and so 90, where
// plain truncation would give 89.
int mixerVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: SDL audio cannot start (%s); the game plays silently", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: no audio device (%s); the game plays silently", Mix_GetError());
        // The destructor returns early when open_ is false, so the subsystem started above has to
        // be given back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, 0);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!open_) return;
    // The order matters: playback stops first, then the sound data is freed, and the device closes
    // after that.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::logOnce(const std::string& path, const char* what) {
    // insert() reports true only for a path new to the set, so a file that keeps failing is logged
    // once. chunkFor() reads the same set to avoid loading it again.
    if (failed_.insert(path).second)
        log("audio: %s %s cannot be played: %s", what, (Engine::exists() ? files().nameInLog(path) : path).c_str(),
            Mix_GetError());
}

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // Cleared at once, so that the early return below leaves no freed pointer for the next call or
    // the destructor.
    music_ = nullptr;
    if (path.empty()) return;
    // MUS_NONE: the type comes from the content, not the name (placeholder
    // sounds are WAV data under ".mp3" names).
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // The final 1 hands the stream to the mixer, which closes it; it must not be closed here as
    // well.
    music_ = file ? Mix_LoadMUSType_RW(file, MUS_NONE, 1) : nullptr;
    if (!music_) {
        logOnce(path, "track");
        return;
    }
    // Music counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there 0 means once.
    // -1 loops without end in both.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) logOnce(path, "track");
}

void SdlMixerAudioBackend::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlMixerAudioBackend::setMusicVolume(float v) {
    if (open_) Mix_VolumeMusic(mixerVolume(v));
}

// The cache owns the chunks; callers must not free the pointer they get. Null means the file is
// empty-named or could not be loaded.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());  // detects the type by content
    if (!chunk) {
        logOnce(path, "effect");
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

void SdlMixerAudioBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    if (!open_) return;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= int(channelOwner_.size())) return;  // every channel busy: this one is dropped
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    // The mixer picked a free channel whose last effect may still be listed. If effect 5 ended on
    // channel 2 and effect 9 now gets it, the entry for 5 goes, and a late stopEffect(5) leaves 9
    // playing.
    if (unsigned previous = channelOwner_[size_t(channel)]) channelOfEffect_.erase(previous);
    channelOwner_[size_t(channel)] = id;
    channelOfEffect_[id] = channel;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    auto it = channelOfEffect_.find(id);
    if (it == channelOfEffect_.end()) return;
    const int channel = it->second;
    channelOfEffect_.erase(it);
    // Halts only if the channel still belongs to this id.
    if (!open_ || channelOwner_[size_t(channel)] != id) return;
    channelOwner_[size_t(channel)] = 0;
    Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
    channelOfEffect_.clear();
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float v) {
    // Remembered even without a device, and applied to each effect as it starts; the -1 below also
    // changes those already playing.
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

unsigned SdlMixerAudioBackend::effectOnChannel(int channel) const {
    // Without a device the table is empty, so each channel gives 0.
    if (channel < 0 || channel >= int(channelOwner_.size())) return 0;
    return channelOwner_[size_t(channel)];
}

}  // namespace engine
