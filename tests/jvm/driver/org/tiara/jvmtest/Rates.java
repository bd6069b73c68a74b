package org.tiara.jvmtest;

import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import org.tiara.host.TiaraMessages;
import org.tiara.host.TiaraRenderer;

/**
 * The title's play button on displays of every rate, with the frame times handed in: game time
 * keeps to host time. Then what a real host's input and context do to it: a missed up, malformed
 * motion events, a new context without the renderer init.
 */
final class Rates {
    private static final int WIDTH = 1024, HEIGHT = 768;
    private static final double[] PLAY = {335, 269};

    private Rates() {}

    static void play(String assets) throws Exception {
        GlThread gl = new GlThread();
        gl.run(() -> {
            Probe.seedRandom(1);
            JvmHostTest.check(Probe.makeHeadlessContextCurrent(WIDTH, HEIGHT), "a headless GL context is current");
            TiaraRenderer.nativeAddSearchPath(assets);
            // No writable directory: nothing here writes a file, and the library says so.
            TiaraRenderer.nativeInit(WIDTH, HEIGHT);
            Probe.startRecording();
        });
        JvmHostTest.section = "no writable directory";
        List<String> launchLines = TiaraMessages.takeLines();
        JvmHostTest.check(launchLines.stream().filter(l -> l.startsWith("No writable directory was given")).count() == 1,
                          "a launch without a writable directory is logged through the host: " + launchLines);
        JvmHostTest.section = "a missed up";
        seconds(gl, 2);
        // The host lost the up of a finger on the garden; the same id comes down on play.
        motion(gl, TiaraRenderer.ACTION_DOWN, 0, 700, 150);
        gl.frames(1);
        motion(gl, TiaraRenderer.ACTION_DOWN, 0, PLAY[0], PLAY[1]);
        gl.frames(1);
        motion(gl, TiaraRenderer.ACTION_UP, 0, PLAY[0], PLAY[1]);
        double waited = untilTheChooser(gl);
        JvmHostTest.check(waited > 0, "a tap on play after a missed up reaches the chooser");
        backToTheTitle(gl);

        double[][] displays = {{60, 0}, {90, 0}, {120, 0}, {144, 0}, {120, 0.4}};
        for (double[] d : displays) {
            JvmHostTest.section = String.format(Locale.ROOT, "play at %.0f Hz%s", d[0], d[1] > 0 ? ", jittered" : "");
            Display.setRate(d[0], d[1]);
            seconds(gl, 1);
            motion(gl, TiaraRenderer.ACTION_DOWN, 0, PLAY[0], PLAY[1]);
            gl.frames(1);
            motion(gl, TiaraRenderer.ACTION_UP, 0, PLAY[0], PLAY[1]);
            double hostTime = untilTheChooser(gl);
            // Within a frame of the game's and one of the display's (and the jitter's share).
            double slack = 1.0 / 60 + (1 + d[1]) / d[0] + 1e-6;
            System.out.println(String.format(Locale.ROOT, "%.0f Hz%s: the chooser %.4f s after the tap", d[0], d[1] > 0 ? " jittered" : "", hostTime));
            JvmHostTest.check(Math.abs(hostTime - 1.3) <= slack,
                              String.format(Locale.ROOT, "the chooser comes 1.3 s of host time after the tap: %.4f s", hostTime));
            backToTheTitle(gl);
        }
        Display.setRate(60, 0);

        JvmHostTest.section = "malformed motion events";
        motion(gl, TiaraRenderer.ACTION_DOWN, 3, 600, 400);
        seconds(gl, 1);
        TiaraMessages.takeLines();
        byte[] before = gl.call(Probe::readFramePixels);
        float nan = Float.NaN, inf = Float.POSITIVE_INFINITY;
        // action, index, then id, x, y for each pointer; each kind sent twice.
        Object[][] bad = {
            {TiaraRenderer.ACTION_POINTER_DOWN, 4, new float[] {3, 600, 400, 4, 10, 10}, "its action index 4 is not one of its 2 pointers"},
            {TiaraRenderer.ACTION_MOVE, 0, new float[] {3, nan, nan}, "pointer 3 is at (nan, nan), not a finite position"},
            {TiaraRenderer.ACTION_MOVE, 0, new float[] {3, inf, 10}, null},
            {42, 0, new float[] {3, 600, 400}, "action 42 is not one of Android's"},
            {0x0105, 1, new float[] {3, 600, 400, 5, 20, 20}, "action 0x105 still carries a pointer index"},
            {TiaraRenderer.ACTION_MOVE, 0, new float[] {3, 600, 400, 3, 10, 10}, "pointer id 3 is given twice"},
        };
        for (int twice = 0; twice < 2; twice++) {
            for (Object[] row : bad)
                gl.run(() -> JvmHostTest.motionEvent((Integer) row[0], (Integer) row[1], (float[]) row[2]));
        }
        byte[] after = gl.call(() -> {
            Display.frameAgain(); // the same moment: only what the events did could show
            return Probe.readFramePixels();
        });
        JvmHostTest.check(Arrays.equals(before, after), "malformed events change nothing on the screen");
        List<String> said = TiaraMessages.takeLines();
        for (Object[] row : bad) {
            if (row[3] == null) continue;
            long lines = said.stream().filter(l -> l.contains((String) row[3])).count();
            JvmHostTest.check(lines == 1, "logged once through the host: " + row[3] + " in " + said);
        }
        JvmHostTest.check(said.size() == 5, "one line for each of the five kinds: " + said);
        motion(gl, TiaraRenderer.ACTION_UP, 3, 600, 400);
        gl.frames(1);

        JvmHostTest.section = "a new context without the renderer init";
        byte[] drawn = gl.call(() -> {
            Display.frameAgain();
            return Probe.readFramePixels();
        });
        byte[] inNew = gl.call(() -> {
            JvmHostTest.check(Probe.makeHeadlessContextCurrent(WIDTH, HEIGHT), "a new context is current, the old one gone");
            Display.frameAgain();
            return Probe.readFramePixels();
        });
        JvmHostTest.check(drawn.length > 0 && Arrays.equals(drawn, inNew), "a frame in the new context draws the same picture");
        JvmHostTest.check(TiaraMessages.takeLines().stream().filter(l -> l.contains("GL context changed")).count() == 1,
                          "and the change is logged once");
        gl.frames(30);
        gl.close();
    }

    static void seconds(GlThread gl, double s) throws Exception {
        gl.frames((int) Math.round(s * Display.rate()));
    }

    static void motion(GlThread gl, int action, int id, double designX, double designY) throws Exception {
        float x = (float) designX, y = (float) (HEIGHT - designY);
        gl.run(() -> TiaraRenderer.nativeMotionEvent(action, 0, new int[] {id}, new float[] {x}, new float[] {y}));
    }

    /** Host time from now until the chooser is asked for; -1 if it is not within three seconds. */
    static double untilTheChooser(GlThread gl) throws Exception {
        Probe.takeEvents();
        int limit = (int) Math.round(3 * Display.rate());
        for (int frame = 1; frame <= limit; frame++) {
            gl.frames(1);
            String[] events = gl.call(Probe::takeEvents);
            if (Arrays.asList(events).contains("scene none")) return frame / Display.rate();
        }
        return -1;
    }

    /** The chooser's back key, 1 s after it came: a fade of 1 s to the title, which then settles. */
    static void backToTheTitle(GlThread gl) throws Exception {
        seconds(gl, 1.5);
        gl.run(TiaraRenderer::nativeBackKey);
        seconds(gl, 3);
    }
}
