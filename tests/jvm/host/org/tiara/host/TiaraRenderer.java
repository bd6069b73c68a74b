package org.tiara.host;

/** What the host's GL renderer calls to drive the game. */
public final class TiaraRenderer {
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private TiaraRenderer() {}

    /** Surface created (first time: launch) or made again (GL state forgotten). */
    public static native void nativeInit(int widthPixels, int heightPixels);

    /** One frame of 1/60 s. */
    public static native void nativeRender();

    /** Pointer ids with positions in view pixels, origin top-left. */
    public static native void nativeTouches(int phase, int[] ids, float[] xs, float[] ys);

    public static native void nativeBackKey();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeSetWritablePath(String dir);

    public static native void nativeAddSearchPath(String dir);
}
