/*
 * Passes sound requests on to a replaceable backend and tells the engine's listeners about each
 * one after the backend has been called. File names go through a search-path lookup for the
 * backend, while listeners get the name as asked for. Volumes, pause flags and the current track's
 * name are kept here, so they can be read back without asking the backend.
 */
#include "audio/Audio.h"

#include <algorithm>

#include "core/EngineListener.h"
#include "core/Log.h"
#include "storage/Files.h"

namespace engine {

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // A null backend becomes a silent one, here and in setBackend, so the other methods call
    // backend_ unchecked.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioEngine::connect(const FileSystem* files, const EngineListeners* listeners) {
    files_ = files;
    listeners_ = listeners;
}

template <class F>
void AudioEngine::notify(F&& f) const {
    // Until connect supplies listeners, events are dropped.
    if (listeners_) listeners_->notify(std::forward<F>(f));
}

// The file on the search paths; a missing one is logged once and passed on by name.
std::string AudioEngine::resolve(const std::string& file) {
    if (!files_) return file;
    const std::string path = files_->fullPathFor(file);
    if (!path.empty()) return path;
    if (std::find(missingLogged_.begin(), missingLogged_.end(), file) == missingLogged_.end()) {
        missingLogged_.push_back(file);
        log("missing sound: %s", file.c_str());
    }
    return file;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Kept because the later pause, resume and volume events report this name.
    music_ = file;
    musicPaused_ = false;
    backend_->playMusic(resolve(file), loop);
    notify([&](EngineListener& l) { l.onMusic("play", file, loop, musicVolume_); });
}

void AudioEngine::pauseBackgroundMusic() {
    musicPaused_ = true;
    backend_->pauseMusic();
    notify([&](EngineListener& l) { l.onMusic("pause", music_, false, musicVolume_); });
}

void AudioEngine::resumeBackgroundMusic() {
    musicPaused_ = false;
    backend_->resumeMusic();
    notify([&](EngineListener& l) { l.onMusic("resume", music_, false, musicVolume_); });
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    // Listeners and the getter see the clamped value: 1.5 is stored and reported as 1.
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    backend_->setMusicVolume(musicVolume_);
    notify([&](EngineListener& l) { l.onMusic("volume", music_, false, musicVolume_); });
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    // Ids are handed out here, starting at 1, so the caller gets one even when the file is
    // missing; events about all effects carry 0.
    const unsigned id = nextId_++;
    backend_->playEffect(id, resolve(file), loop);
    notify([&](EngineListener& l) { l.onEffect("play", file, loop, id, effectsVolume_); });
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
    notify([&](EngineListener& l) { l.onEffect("stop", "", false, id, effectsVolume_); });
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
    notify([&](EngineListener& l) { l.onEffect("stopAll", "", false, 0, effectsVolume_); });
}

void AudioEngine::pauseAllEffects() {
    // Only resumeAllEffects clears this; stopping or starting effects leaves it as it is.
    effectsPaused_ = true;
    backend_->pauseAllEffects();
    notify([&](EngineListener& l) { l.onEffect("pauseAll", "", false, 0, effectsVolume_); });
}

void AudioEngine::resumeAllEffects() {
    effectsPaused_ = false;
    backend_->resumeAllEffects();
    notify([&](EngineListener& l) { l.onEffect("resumeAll", "", false, 0, effectsVolume_); });
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    backend_->setEffectsVolume(effectsVolume_);
    notify([&](EngineListener& l) { l.onEffect("volume", "", false, 0, effectsVolume_); });
}

}  // namespace engine
