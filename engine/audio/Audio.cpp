#include "audio/Audio.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"

namespace engine {

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

// The file on the search paths; a missing one is logged once and passed on by name.
std::string AudioEngine::resolve(const std::string& file) {
    if (!Engine::exists()) return file;
    const std::string path = Engine::current().files().fullPathFor(file);
    if (!path.empty()) return path;
    if (std::find(missingLogged_.begin(), missingLogged_.end(), file) == missingLogged_.end()) {
        missingLogged_.push_back(file);
        log("missing sound: %s", file.c_str());
    }
    return file;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicPaused_ = false;
    backend_->playMusic(resolve(file), loop);
    notifyListeners([&](EngineListener& l) { l.onMusic("play", file, loop, musicVolume_); });
}

void AudioEngine::pauseBackgroundMusic() {
    musicPaused_ = true;
    backend_->pauseMusic();
    notifyListeners([&](EngineListener& l) { l.onMusic("pause", music_, false, musicVolume_); });
}

void AudioEngine::resumeBackgroundMusic() {
    musicPaused_ = false;
    backend_->resumeMusic();
    notifyListeners([&](EngineListener& l) { l.onMusic("resume", music_, false, musicVolume_); });
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    backend_->setMusicVolume(musicVolume_);
    notifyListeners([&](EngineListener& l) { l.onMusic("volume", music_, false, musicVolume_); });
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_++;
    backend_->playEffect(id, resolve(file), loop);
    notifyListeners([&](EngineListener& l) { l.onEffect("play", file, loop, id, effectsVolume_); });
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
    notifyListeners([&](EngineListener& l) { l.onEffect("stop", "", false, id, effectsVolume_); });
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
    notifyListeners([&](EngineListener& l) { l.onEffect("stopAll", "", false, 0, effectsVolume_); });
}

void AudioEngine::pauseAllEffects() {
    effectsPaused_ = true;
    backend_->pauseAllEffects();
    notifyListeners([&](EngineListener& l) { l.onEffect("pauseAll", "", false, 0, effectsVolume_); });
}

void AudioEngine::resumeAllEffects() {
    effectsPaused_ = false;
    backend_->resumeAllEffects();
    notifyListeners([&](EngineListener& l) { l.onEffect("resumeAll", "", false, 0, effectsVolume_); });
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    backend_->setEffectsVolume(effectsVolume_);
    notifyListeners([&](EngineListener& l) { l.onEffect("volume", "", false, 0, effectsVolume_); });
}

}  // namespace engine
