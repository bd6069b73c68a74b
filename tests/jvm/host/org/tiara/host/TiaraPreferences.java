package org.tiara.host;

import java.util.HashMap;
import java.util.Map;

/**
 * The host's preference store, shared with the library: on a phone its SharedPreferences
 * (set is an editor's put, flush its apply). This one keeps a map and counts flushes; it can
 * be closed, as a store is before the activity opened it, and then throws.
 */
public final class TiaraPreferences {
    private static final Map<String, Object> values = new HashMap<>();
    private static final Map<String, Object> flushed = new HashMap<>();
    private static boolean open = true;

    private TiaraPreferences() {}

    private static void checkOpen() {
        if (!open) throw new IllegalStateException("the preference store is not open yet");
    }

    public static synchronized boolean getBool(String key, boolean fallback) {
        checkOpen();
        Object v = values.get(key);
        return v instanceof Boolean ? (Boolean) v : fallback;
    }

    public static synchronized float getFloat(String key, float fallback) {
        checkOpen();
        Object v = values.get(key);
        return v instanceof Float ? (Float) v : fallback;
    }

    public static synchronized void setBool(String key, boolean value) {
        checkOpen();
        values.put(key, value);
    }

    public static synchronized void setFloat(String key, float value) {
        checkOpen();
        values.put(key, value);
    }

    public static synchronized void flush() {
        checkOpen();
        flushed.clear();
        flushed.putAll(values);
    }

    /** What the host's own code reads: the value stored under the key, or null. */
    public static synchronized Object peek(String key) {
        return values.get(key);
    }

    /** What the last flush made persistent under the key, or null. */
    public static synchronized Object peekFlushed(String key) {
        return flushed.get(key);
    }

    /** Opens or closes the store (a closed store throws from every method the library calls). */
    public static synchronized void setOpen(boolean isOpen) {
        open = isOpen;
    }
}
