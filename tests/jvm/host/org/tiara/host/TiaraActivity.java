package org.tiara.host;

/** Stand-in for the app's own activity: promotion button, popup, banner, language. */
public class TiaraActivity extends TiaraActivityBase {
    private static final TiaraActivity instance = new TiaraActivity();

    public static TiaraActivity getInstance() {
        HostLog.record("TiaraActivity.getInstance()");
        return instance;
    }

    public static TiaraActivity showMore() {
        HostLog.record("TiaraActivity.showMore()");
        return instance;
    }

    public static TiaraActivity hideMore() {
        HostLog.record("TiaraActivity.hideMore()");
        return instance;
    }

    public static TiaraActivity mainScreenTrue() {
        HostLog.record("TiaraActivity.mainScreenTrue()");
        return instance;
    }

    public static TiaraActivity mainScreenFalse() {
        HostLog.record("TiaraActivity.mainScreenFalse()");
        return instance;
    }

    public static TiaraActivity getAd() {
        HostLog.record("TiaraActivity.getAd()");
        return instance;
    }

    public void adshow() {
        HostLog.record("TiaraActivity#adshow()");
    }

    public void adhide() {
        HostLog.record("TiaraActivity#adhide()");
    }

    public static void call_multilang(String code) {
        HostLog.record("TiaraActivity.call_multilang(" + code + ")");
    }
}
