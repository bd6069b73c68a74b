package org.tiara.host;

/** An activity base class of a host without a full-screen ad. */
public class PlainActivityBase {
    public static void openURL(String url) {
        HostLog.record("PlainActivityBase.openURL(" + url + ")");
    }
}
