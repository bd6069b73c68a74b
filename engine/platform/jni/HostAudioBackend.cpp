/*
 * Turns each audio operation into a call on the role "audio", with its arguments written as text
 * in the order of the JNI signature sent along. The calls return nothing, and no failure comes
 * back to the audio engine; the one state kept is whether music was ever asked for.
 */
#include "platform/jni/HostAudioBackend.h"

#include <charconv>

#include <string>

#include "host/Engine.h"
#include "platform/jni/JniHostChannel.h"

namespace engine {

void HostAudioBackend::stopEverything() {
    if (musicStarted_) send("stopMusic", "()V");
    send("stopAllEffects", "()V");
}

void HostAudioBackend::send(const char* method, const char* signature, std::vector<std::string> args) {
    engine_.host().call({kRole, method, signature, std::move(args), {}, {}});
}

void HostAudioBackend::playMusic(const std::string& path, bool loop) {
    // Never reset, so stopEverything may send stopMusic for music already over.
    musicStarted_ = true;
    send("playMusic", "(Ljava/lang/String;Z)V", {path, hostBoolText(loop)});
}

void HostAudioBackend::pauseMusic() { send("pauseMusic", "()V"); }
void HostAudioBackend::resumeMusic() { send("resumeMusic", "()V"); }
void HostAudioBackend::setMusicVolume(float v) { send("setMusicVolume", "(F)V", {hostFloatText(v)}); }

void HostAudioBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    send("playEffect", "(ILjava/lang/String;Z)V", {std::to_string(int(id)), path, hostBoolText(loop)});
}

void HostAudioBackend::stopEffect(unsigned id) { send("stopEffect", "(I)V", {std::to_string(int(id))}); }
void HostAudioBackend::stopAllEffects() { send("stopAllEffects", "()V"); }
void HostAudioBackend::pauseAllEffects() { send("pauseAllEffects", "()V"); }
void HostAudioBackend::resumeAllEffects() { send("resumeAllEffects", "()V"); }
void HostAudioBackend::setEffectsVolume(float v) { send("setEffectsVolume", "(F)V", {hostFloatText(v)}); }

}  // namespace engine
