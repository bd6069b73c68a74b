/*
 * Plays nothing: each playback request is appended to one list, in the order made, as a record of
 * the operation, file, effect id, loop flag and value. The overrides build their records through
 * call(), which keeps the path as given beside a shorter name without its search folder.
 * effectsPlayed() later reads that same list.
 */
#include "audio/Audio.h"
#include "storage/Files.h"

namespace engine {

namespace {
// The name as the game asked for it: the path without the search folder it was found in.
std::string nameOf(const FileSystem* files, const std::string& path) {
    if (!files) return path;
    for (const std::string& dir : files->searchPaths()) {
        if (dir.empty()) continue;
        // The closing slash stops a folder from matching a longer sibling: "res" becomes "res/",
        // which cuts "res/a.mp3" to "a.mp3" but does not match "res2/a.mp3".
        const std::string prefix = dir.back() == '/' ? dir : dir + "/";
        if (path.compare(0, prefix.size(), prefix) == 0) return path.substr(prefix.size());
    }
    return path;
}

}  // namespace

RecordingAudioBackend::Call RecordingAudioBackend::call(std::string op, const std::string& path, unsigned id, bool loop,
                                                        float value) const {
    // Operations without a file pass an empty path, which skips the folder search.
    return {std::move(op), path.empty() ? std::string() : nameOf(files_, path), path, id, loop, value};
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    calls.push_back(call("playMusic", path, 0, loop));
}
void RecordingAudioBackend::pauseMusic() { calls.push_back(call("pauseMusic")); }
void RecordingAudioBackend::resumeMusic() { calls.push_back(call("resumeMusic")); }
void RecordingAudioBackend::setMusicVolume(float v) { calls.push_back(call("setMusicVolume", {}, 0, false, v)); }
void RecordingAudioBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    calls.push_back(call("playEffect", path, id, loop));
}
void RecordingAudioBackend::stopEffect(unsigned id) { calls.push_back(call("stopEffect", {}, id)); }
void RecordingAudioBackend::stopAllEffects() { calls.push_back(call("stopAllEffects")); }
void RecordingAudioBackend::pauseAllEffects() { calls.push_back(call("pauseAllEffects")); }
void RecordingAudioBackend::resumeAllEffects() { calls.push_back(call("resumeAllEffects")); }
void RecordingAudioBackend::setEffectsVolume(float v) { calls.push_back(call("setEffectsVolume", {}, 0, false, v)); }

std::vector<std::string> RecordingAudioBackend::effectsPlayed() const {
    std::vector<std::string> names;
    // Names come in the order played, repeats included.
    for (const Call& c : calls)
        if (c.op == "playEffect") names.push_back(c.file);
    return names;
}

}  // namespace engine
