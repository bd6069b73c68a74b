package org.tiara.jvmtest;

import java.util.HashSet;
import java.util.Set;

/** Looks at RGBA pictures, top row first. */
final class Pixels {
    private Pixels() {}

    static int distinctColours(byte[] rgba) {
        Set<Integer> colours = new HashSet<>();
        for (int i = 0; i + 3 < rgba.length && colours.size() <= 1000; i += 4 * 7) colours.add(pixel(rgba, i / 4));
        return colours.size();
    }

    static double opaqueShare(byte[] rgba) {
        if (rgba.length == 0) return 0;
        long opaque = 0;
        for (int i = 3; i < rgba.length; i += 4)
            if ((rgba[i] & 0xff) == 255) opaque++;
        return opaque / (rgba.length / 4.0);
    }

    /** The pixel under a design point (1024 x 768, y upwards) of a width x height picture, as 0xRRGGBBAA. */
    static int at(byte[] rgba, int width, int height, double designX, double designY) {
        int x = (int) Math.min(width - 1, Math.max(0, designX * width / 1024.0));
        int y = (int) Math.min(height - 1, Math.max(0, (768.0 - designY) * height / 768.0));
        return pixel(rgba, y * width + x);
    }

    /** The largest difference of one channel between two 0xRRGGBBAA colours. */
    static int difference(int a, int b) {
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8) most = Math.max(most, Math.abs(((a >>> shift) & 0xff) - ((b >>> shift) & 0xff)));
        return most;
    }

    private static int pixel(byte[] rgba, int index) {
        int i = index * 4;
        return ((rgba[i] & 0xff) << 24) | ((rgba[i + 1] & 0xff) << 16) | ((rgba[i + 2] & 0xff) << 8) | (rgba[i + 3] & 0xff);
    }
}
