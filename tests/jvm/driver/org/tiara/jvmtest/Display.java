package org.tiara.jvmtest;

import org.tiara.host.TiaraRenderer;

/**
 * The display the test's host draws on: its frames come at a rate (60 Hz unless a check sets
 * another), optionally jittered, and each frame hands the library its time in nanoseconds, as
 * a Choreographer's frameTimeNanos does. Game time follows these times, not the test's own
 * speed, so every run steps the game alike.
 */
final class Display {
    private static double hz = 60;
    private static double jitter = 0; // at most this part of a frame, either way
    private static double at = 1e9;   // the ideal time of the last frame
    private static long seed = 1;

    private Display() {}

    static void setRate(double framesPerSecond, double jitterPartOfAFrame) {
        hz = framesPerSecond;
        jitter = jitterPartOfAFrame;
    }

    static double rate() {
        return hz;
    }

    /** The next frame's time: the ideal one, moved by the jitter. */
    static long nextFrameTime() {
        at += 1e9 / hz;
        seed = (seed * 6364136223846793005L + 1442695040888963407L);
        double shift = jitter == 0 ? 0 : ((double) ((seed >>> 33) % 2001) / 1000.0 - 1.0) * jitter * 1e9 / hz;
        return Math.round(at + shift);
    }

    /** One frame drawn on the calling thread (the renderer's). */
    static void frame() {
        TiaraRenderer.nativeRenderAt(nextFrameTime());
    }
}
