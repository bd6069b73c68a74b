package org.tiara.jvmtest;

/** What the test reads from inside the library (only in the test build of it). */
final class Probe {
    private Probe() {}

    /** Starts recording what the engine does: log lines, message boxes, settings, music, scene changes. */
    static native void startRecording();

    /** The events since the last take, e.g. "setting setFloat Scale_Ratio 0.9", "messageBox title|text". */
    static native String[] takeEvents();

    /** The running scene's anchor x, anchor y, scale x and scale y; empty without a scene. */
    static native float[] sceneState();

    static native long runningSceneId();

    /**
     * Makes a new headless GL ES 2 context current on the calling thread, as a phone's GL surface
     * view does on its renderer thread before it calls the renderer; false without headless GL.
     */
    static native boolean makeHeadlessContextCurrent(int width, int height);

    /** What the calling thread's context shows, RGBA, top row first; empty without one. */
    static native byte[] readFramePixels();

    /** A PNG file's pixels, RGBA, top row first, with its width and height in size; empty if unreadable. */
    static native byte[] readPng(String path, int[] size);

    static native void seedRandom(long seed);

    /** "role javaPath" for every host class the library calls or calls it, the renderer's included. */
    static native String[] hostClassTable();

    /** How many setting writes the host's store has not taken yet. */
    static native int settingsWaiting();

    static native int scalePixels();

    static native boolean isAdcolonyAdAvailable();

    static native double elapsedTime();

    static native long frameCount();

    static native boolean isAnimating();

    /**
     * Makes one of the game's host calls by its name (see Probe.cpp); returns whether a Java
     * exception was left pending by it.
     */
    static native boolean bridgeCall(String operation, String argument);

    /** The same, from a native thread that the JVM has never seen before. */
    static native void bridgeCallFromNativeThread(String operation, String argument);

    static native void setHostClassPath(String role, String javaPath);

    /**
     * Records every touch (in design units) before the game sees it, and keeps it from the game;
     * adds to the running scene a layer that records the back key.
     */
    static native void installInputProbe();
}
