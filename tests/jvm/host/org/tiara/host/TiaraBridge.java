package org.tiara.host;

/** Stand-in for the host's JNI bridge: sharing, saving, recording, and the library's callbacks. */
public class TiaraBridge {
    public static void SaveImageAndroidJNI(String fileName) {
        HostLog.record("TiaraBridge.SaveImageAndroidJNI(" + fileName + ")");
    }

    public static void SaveImageToGallery(String path) {
        HostLog.record("TiaraBridge.SaveImageToGallery(" + path + ")");
    }

    public static void StartRecording(String text) {
        HostLog.record("TiaraBridge.StartRecording(" + text + ")");
    }

    public static void StopRecording() {
        HostLog.record("TiaraBridge.StopRecording()");
    }

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    public static native void saveShareCallback();

    public static native void ScaleMyView(String value);
}
