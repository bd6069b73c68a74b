#pragma once
// One background track and any number of effects, behind a backend.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class EngineListeners;
class FileSystem;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual void playEffect(unsigned id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(unsigned, const std::string&, bool) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
};

// Remembers every call, for tests.
class RecordingAudioBackend : public AudioBackend {
public:
    // Names are the paths less the search folders of `files` (none: the paths).
    explicit RecordingAudioBackend(const FileSystem* files = nullptr) : files_(files) {}
    struct Call {
        std::string op;    // "playMusic", "pauseMusic", ..., "playEffect", "stopEffect", ...
        std::string file;  // as asked for (the name, not the path)
        std::string path;  // what the backend was given
        unsigned id = 0;
        bool loop = false;
        float value = 0;
    };
    std::vector<Call> calls;
    // Names of the effects played, in order.
    std::vector<std::string> effectsPlayed() const;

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
    Call call(std::string op, const std::string& path = {}, unsigned id = 0, bool loop = false, float value = 0) const;
    const FileSystem* files_;
};

class AudioEngine {
public:
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    // Where sounds are found and who hears what plays (the engine hands in its own).
    void connect(const FileSystem* files, const EngineListeners* listeners);
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float v);
    float backgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPaused() const { return musicPaused_; }
    const std::string& backgroundMusic() const { return music_; }

    // Returns a non-zero id, kept by callers that must stop the effect later.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // A pause of every effect is in force: paused and not resumed since.
    bool areEffectsPaused() const { return effectsPaused_; }
    void setEffectsVolume(float v);
    float effectsVolume() const { return effectsVolume_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::string music_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    unsigned nextId_ = 1;
    std::vector<std::string> missingLogged_;
    const FileSystem* files_ = nullptr;
    const EngineListeners* listeners_ = nullptr;
    std::string resolve(const std::string& file);
    template <class F>
    void notify(F&& f) const;
};

}  // namespace engine
