package org.tiara.host;

import java.util.ArrayList;
import java.util.List;

/**
 * Log lines and message boxes of the library, which a phone would send to its log (Log.i)
 * and show in a dialog posted to the UI thread. This one records them.
 */
public final class TiaraMessages {
    private static final List<String> lines = new ArrayList<>();
    private static final List<String> boxes = new ArrayList<>();

    private TiaraMessages() {}

    public static synchronized void log(String line) {
        lines.add(line);
    }

    public static synchronized void messageBox(String title, String text) {
        boxes.add(title + "|" + text);
    }

    /** The log lines since the last take, which are then forgotten. */
    public static synchronized List<String> takeLines() {
        List<String> taken = new ArrayList<>(lines);
        lines.clear();
        return taken;
    }

    /** The message boxes ("title|text") since the last take, which are then forgotten. */
    public static synchronized List<String> takeBoxes() {
        List<String> taken = new ArrayList<>(boxes);
        boxes.clear();
        return taken;
    }
}
