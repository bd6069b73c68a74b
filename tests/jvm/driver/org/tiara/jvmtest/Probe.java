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

    static native boolean settingHas(String key);

    static native boolean settingBool(String key);

    static native float settingFloat(String key);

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
