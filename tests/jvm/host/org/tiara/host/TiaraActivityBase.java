package org.tiara.host;

/** Stand-in for the activity base class: URLs and the full-screen ad. */
public class TiaraActivityBase {
    public static void openURL(String url) {
        HostLog.record("TiaraActivityBase.openURL(" + url + ")");
    }

    public static void showInterstitialAd() {
        HostLog.record("TiaraActivityBase.showInterstitialAd()");
    }
}
