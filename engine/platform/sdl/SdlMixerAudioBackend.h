#pragma once
// The audio backend of the desktop player: the background track and the
// effects through SDL_mixer. Without an audio device it stays silent (logged
// once) and the game goes on.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/Audio.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool isOpen() const { return open_; }

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float v) override;
    void playEffect(unsigned id, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;

    // The effect id a mixer channel plays now (0 for none), for tests.
    unsigned effectOnChannel(int channel) const;

private:
    Mix_Chunk* chunkFor(const std::string& path);
    void logOnce(const std::string& path, const char* what);

    bool open_ = false;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    // A channel is reused once its effect ends, so an old id must not stop
    // whatever plays there later: each channel remembers the id it was given last.
    std::vector<unsigned> channelOwner_;
    std::map<unsigned, int> channelOfEffect_;
    std::set<std::string> failed_;
    float effectsVolume_ = 1;
};

}  // namespace engine
