package org.tiara.host;

/** A video activity whose ad network fails inside the call. */
public class ThrowingVideoActivity {
    public static void showAdColonyVideoAd() {
        HostLog.record("ThrowingVideoActivity.showAdColonyVideoAd()");
        throw new IllegalStateException("no ad network");
    }
}
