package org.tiara.host;

import java.util.ArrayList;
import java.util.List;

/** Every call the library makes into the stand-in host, in order. */
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    private HostLog() {}

    static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls recorded since the last take, which are then forgotten. */
    public static synchronized List<String> take() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }
}
