package org.tiara.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The host's audio class: music and sound effects, played on a phone with its own players
 * (a MediaPlayer for the music, a SoundPool for the effects). This one records each call.
 * Paths are files on the asset search paths (or bare names of files that were not found).
 */
public final class TiaraAudio {
    private static final List<String> calls = new ArrayList<>();

    private TiaraAudio() {}

    private static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls since the last take, which are then forgotten. */
    public static synchronized List<String> take() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static void playMusic(String path, boolean loop) {
        record("playMusic(" + path + ", " + loop + ")");
    }

    public static void stopMusic() {
        record("stopMusic()");
    }

    public static void pauseMusic() {
        record("pauseMusic()");
    }

    public static void resumeMusic() {
        record("resumeMusic()");
    }

    public static void setMusicVolume(float volume) {
        record("setMusicVolume(" + volume + ")");
    }

    public static void playEffect(int id, String path, boolean loop) {
        record("playEffect(" + id + ", " + path + ", " + loop + ")");
    }

    public static void stopEffect(int id) {
        record("stopEffect(" + id + ")");
    }

    public static void stopAllEffects() {
        record("stopAllEffects()");
    }

    public static void pauseAllEffects() {
        record("pauseAllEffects()");
    }

    public static void resumeAllEffects() {
        record("resumeAllEffects()");
    }

    public static void setEffectsVolume(float volume) {
        record("setEffectsVolume(" + volume + ")");
    }
}
