#pragma once
// Sound through the host: every call of the audio engine becomes a call of
// the host's audio class, which plays it with the device's own players. The
// paths are the files found on the search paths (or the bare names of files
// that were not found); effect ids are the audio engine's.

#include "audio/Audio.h"

namespace engine {

class Engine;

class HostAudioBackend : public AudioBackend {
public:
    // The host's audio class plays this role.
    static constexpr const char* kRole = "audio";
    // The engine whose host plays the sounds.
    explicit HostAudioBackend(Engine& engine) : engine_(engine) {}

    // Stops the music (if it was started) and every effect: the library is
    // going away. Destroying the backend calls nothing, since at the
    // process's exit the Java VM may already be gone.
    void stopEverything();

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

private:
    void send(const char* method, const char* signature, std::vector<std::string> args = {});
    Engine& engine_;
    bool musicStarted_ = false;
};

}  // namespace engine
