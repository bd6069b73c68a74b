package org.tiara.host;

/** Stand-in for the GL surface view: the multi-touch switch. */
public class TiaraGLSurfaceView {
    public static void multitouchon() {
        HostLog.record("TiaraGLSurfaceView.multitouchon()");
    }

    public static void multitouchoff() {
        HostLog.record("TiaraGLSurfaceView.multitouchoff()");
    }
}
