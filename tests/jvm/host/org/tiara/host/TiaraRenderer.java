package org.tiara.host;

/**
 * What the host's GL renderer calls to drive the game. Every method is called on the renderer's
 * thread: the GL callbacks there anyway, the others queued onto it (a GL surface view's
 * queueEvent), pause and resume included, even while no frames are drawn.
 */
public final class TiaraRenderer {
    /** Masked actions of Android's motion events. */
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    /** Phases of the older touch entry. */
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private TiaraRenderer() {}

    /** Surface created (first time: launch) or made again (GL state forgotten). */
    public static native void nativeInit(int widthPixels, int heightPixels);

    /** The surface took a new size. */
    public static native void nativeSurfaceChanged(int widthPixels, int heightPixels);

    /**
     * A frame, drawn into the current context: the game advances by the whole 1/60 s steps of
     * real time since the last frame (the library's own monotonic clock).
     */
    public static native void nativeRender();

    /** The same, on the frame's time as the host knows it (Choreographer's frameTimeNanos). */
    public static native void nativeRenderAt(long frameTimeNanos);

    /**
     * A motion event as the view got it: getActionMasked(), getActionIndex(), and for every
     * pointer getPointerId(i), getX(i), getY(i) (view pixels, origin top-left).
     */
    public static native void nativeMotionEvent(int maskedAction, int actionIndex, int[] ids, float[] xs, float[] ys);

    /** Pointer ids with positions in view pixels, origin top-left, in one phase (TOUCH_*). */
    public static native void nativeTouches(int phase, int[] ids, float[] xs, float[] ys);

    public static native void nativeBackKey();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeSetWritablePath(String dir);

    public static native void nativeAddSearchPath(String dir);
}
