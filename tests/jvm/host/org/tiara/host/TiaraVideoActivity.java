package org.tiara.host;

/** Stand-in for the second activity: the rewarded video ad. */
public class TiaraVideoActivity {
    public static void showAdColonyVideoAd() {
        HostLog.record("TiaraVideoActivity.showAdColonyVideoAd()");
    }
}
