package org.tiara.jvmtest;

import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.tiara.host.HostLog;
import org.tiara.host.TiaraAudio;
import org.tiara.host.TiaraBridge;
import org.tiara.host.TiaraMessages;
import org.tiara.host.TiaraRenderer;

/**
 * A child's visit, played through the library as a phone plays it: everything on the renderer's
 * thread, touches as raw motion events, pause and resume queued there with no frames while
 * paused. The same script played by the simulator gives the sounds the host must hear, in order.
 * A share during the visit is checked against the frame on the screen.
 *
 * The display runs at 60 Hz unless an argument gives another rate: frames then hand in their
 * times at that rate, and each of the script's frames is as many display frames as the game
 * takes to step one, so the game sees its touches at the frames the simulator does.
 *
 * Arguments: SCRIPT SIMULATOR ASSETS_DIR [WIDTHxHEIGHT] [@HZ[~JITTER]].
 */
final class Visit {
    // The surface's size: 1024 x 768 unless the arguments give another, which the view then
    // takes through a surface change right after the launch.
    private static int WIDTH = 1024;
    private static int HEIGHT = 768;

    private Visit() {}

    static void play(File writable, String[] args) throws Exception {
        JvmHostTest.section = "visit " + new File(args[0]).getName();
        File script = new File(args[0]);
        String assets = new File(args[2]).getAbsolutePath();
        List<String> expected = simulatorSounds(args[1], assets, script, new File(writable, "simulator"));
        boolean sized = false;
        for (int i = 3; i < args.length; i++) {
            if (args[i].startsWith("@")) {
                String[] rate = args[i].substring(1).split("~");
                Display.setRate(Double.parseDouble(rate[0]), rate.length > 1 ? Double.parseDouble(rate[1]) : 0);
                continue;
            }
            String[] size = args[i].split("x");
            WIDTH = Integer.parseInt(size[0]);
            HEIGHT = Integer.parseInt(size[1]);
            sized = true;
        }
        final boolean resized = sized;

        GlThread gl = new GlThread();
        Player player = new Player(gl, writable);
        gl.run(() -> {
            Probe.seedRandom(1);
            JvmHostTest.check(Probe.makeHeadlessContextCurrent(WIDTH, HEIGHT), "a headless GL context is current");
            TiaraRenderer.nativeAddSearchPath(assets);
            TiaraRenderer.nativeSetWritablePath(writable.getPath());
            TiaraRenderer.nativeInit(1024, 768);
            if (resized) TiaraRenderer.nativeSurfaceChanged(WIDTH, HEIGHT);
        });
        for (String line : Files.readAllLines(script.toPath())) player.command(line.trim());
        gl.close();

        List<String> heard = new ArrayList<>();
        List<String> calls = new ArrayList<>(player.heardSoFar);
        calls.addAll(TiaraAudio.take());
        for (String call : calls) heard.add(canonical(call, assets));
        JvmHostTest.check(expected.size() > 10 && expected.size() == heard.size(),
                          "the host hears as many sounds as the simulator plays: " + heard.size() + " of " + expected.size());
        List<String> refused = new ArrayList<>();
        for (String said : TiaraMessages.takeLines())
            if (said.startsWith("Host call ")) refused.add(said);
        JvmHostTest.check(refused.isEmpty(), "the host has every method the library calls: " + refused);
        System.out.println(heard.size() + " sounds heard in the simulator's order at " + WIDTH + " x " + HEIGHT + ", "
                           + Display.rate() + " Hz");
        for (int i = 0; i < Math.min(expected.size(), heard.size()); i++) {
            if (!expected.get(i).equals(heard.get(i))) {
                JvmHostTest.check(false, "sound " + i + ": the simulator plays " + expected.get(i) + ", the host hears " + heard.get(i));
                break;
            }
        }
    }

    /** Plays script lines; pointers are kept as a view keeps them, to make motion events. */
    private static final class Player {
        final GlThread gl;
        final File writable;
        final List<int[]> down = new ArrayList<>(); // {id} in the order they went down
        final List<float[]> at = new ArrayList<>(); // {x, y} in view pixels, same order
        boolean paused = false;
        boolean shareChecked = false;
        final List<String> heardSoFar = new ArrayList<>(); // what pause and resume took to look at

        /** The effects were paused last (by a pause, or by a share before it), not resumed. */
        boolean effectsPaused() {
            int paused = heardSoFar.lastIndexOf("pauseAllEffects()"), resumed = heardSoFar.lastIndexOf("resumeAllEffects()");
            return paused > resumed;
        }

        Player(GlThread gl, File writable) {
            this.gl = gl;
            this.writable = writable;
        }

        void command(String line) throws Exception {
            if (line.isEmpty() || line.startsWith("#")) return;
            String[] w = line.split("\\s+");
            switch (w[0]) {
                case "seed", "frame", "dump", "shot" -> {} // the visit's scripts keep the defaults
                case "wait" -> frames(framesFor(Double.parseDouble(w[1])));
                case "down", "move", "up", "cancel" -> {
                    int finger = w.length > 3 ? Integer.parseInt(w[3]) : 0;
                    pointer(w[0], finger, Double.parseDouble(w[1]), Double.parseDouble(w[2]));
                    frames(1);
                }
                case "tap" -> {
                    double x = Double.parseDouble(w[1]), y = Double.parseDouble(w[2]);
                    pointer("down", 0, x, y);
                    frames(1);
                    pointer("up", 0, x, y);
                    frames(1);
                }
                case "drag" -> {
                    double x1 = Double.parseDouble(w[1]), y1 = Double.parseDouble(w[2]);
                    double x2 = Double.parseDouble(w[3]), y2 = Double.parseDouble(w[4]);
                    pointer("down", 0, x1, y1);
                    frames(1);
                    long moves = framesFor(Double.parseDouble(w[5]));
                    for (long i = 1; i <= moves; i++) {
                        double f = (double) i / (double) moves;
                        pointer("move", 0, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
                        frames(1);
                    }
                    pointer("up", 0, x2, y2);
                    frames(1);
                }
                case "back" -> {
                    gl.run(TiaraRenderer::nativeBackKey);
                    frames(1);
                }
                // As the activity's own onPause and onResume call them: on its own thread,
                // not the renderer's, and no frame follows a pause. They act at once.
                case "pause" -> {
                    TiaraRenderer.nativeOnPause();
                    paused = true;
                    List<String> now = TiaraAudio.take();
                    heardSoFar.addAll(now);
                    JvmHostTest.check(now.contains("pauseMusic()") && effectsPaused(),
                                      "a pause silences the music and the effects at once: " + now);
                }
                case "resume" -> {
                    TiaraRenderer.nativeOnResume();
                    paused = false;
                    List<String> now = TiaraAudio.take();
                    heardSoFar.addAll(now);
                    JvmHostTest.check(now.contains("resumeMusic()") && !effectsPaused(),
                                      "a resume brings the music and the effects back at once: " + now);
                }
                case "host" -> {
                    String text = w.length > 2 ? line.substring(line.indexOf(w[1]) + w[1].length()).trim() : "";
                    gl.run(() -> hostCallback(w[1], text));
                    frames(1);
                }
                default -> JvmHostTest.check(false, "the visit understands " + line);
            }
            if (!shareChecked && HostLog.take().contains("TiaraBridge.SaveImageAndroidJNI(Image_Save.png)")) {
                shareChecked = true;
                checkSharedPicture();
            }
        }

        /** The game steps n frames, in as many display frames as that takes; a paused view draws none. */
        void frames(long n) throws Exception {
            if (paused) return;
            gl.run(() -> {
                long target = Probe.frameCount() + n;
                while (Probe.frameCount() < target) Display.frame();
            });
        }

        void pointer(String what, int id, double designX, double designY) throws Exception {
            float x = (float) (designX * WIDTH / 1024.0), y = (float) ((768.0 - designY) * HEIGHT / 768.0);
            int index = indexOf(id);
            int action;
            switch (what) {
                case "down" -> {
                    if (index >= 0) return;
                    down.add(new int[] {id});
                    at.add(new float[] {x, y});
                    index = down.size() - 1;
                    action = down.size() == 1 ? TiaraRenderer.ACTION_DOWN : TiaraRenderer.ACTION_POINTER_DOWN;
                }
                case "move" -> {
                    if (index < 0) return;
                    at.set(index, new float[] {x, y});
                    action = TiaraRenderer.ACTION_MOVE;
                }
                case "up" -> {
                    if (index < 0) return;
                    at.set(index, new float[] {x, y});
                    action = down.size() == 1 ? TiaraRenderer.ACTION_UP : TiaraRenderer.ACTION_POINTER_UP;
                }
                default -> {
                    if (index < 0) return;
                    action = TiaraRenderer.ACTION_CANCEL;
                }
            }
            int[] ids = new int[down.size()];
            float[] xs = new float[down.size()], ys = new float[down.size()];
            for (int i = 0; i < ids.length; i++) {
                ids[i] = down.get(i)[0];
                xs[i] = at.get(i)[0];
                ys[i] = at.get(i)[1];
            }
            final int a = action, actionIndex = index;
            gl.run(() -> TiaraRenderer.nativeMotionEvent(a, actionIndex, ids, xs, ys));
            if (action == TiaraRenderer.ACTION_CANCEL) {
                down.clear();
                at.clear();
            } else if (action == TiaraRenderer.ACTION_UP || action == TiaraRenderer.ACTION_POINTER_UP) {
                down.remove(index);
                at.remove(index);
            }
        }

        int indexOf(int id) {
            for (int i = 0; i < down.size(); i++)
                if (down.get(i)[0] == id) return i;
            return -1;
        }

        /** The picture has the scene; the panel's buttons on the screen are not in it. */
        void checkSharedPicture() throws Exception {
            byte[] frame = gl.call(Probe::readFramePixels);
            int[] size = new int[2];
            byte[] picture = Probe.readPng(new File(writable, "Image_Save.png").getPath(), size);
            JvmHostTest.check(size[0] == 1024 && size[1] == 768, "the shared picture is 1024 x 768: " + size[0] + " x " + size[1]);
            if (picture.length == 0 || frame.length == 0) return;
            JvmHostTest.check(Pixels.opaqueShare(picture) > 0.99 && Pixels.distinctColours(picture) > 16,
                              "the shared picture has the scene's content");
            // The settings button and the unfolded row above the scene.
            double[][] buttons = {{975, 700}, {875, 700}, {775, 700}, {675, 700}};
            for (double[] b : buttons) {
                int onScreen = Pixels.at(frame, WIDTH, HEIGHT, b[0], b[1]), shared = Pixels.at(picture, 1024, 768, b[0], b[1]);
                JvmHostTest.check(Pixels.difference(onScreen, shared) > 24,
                                  String.format(Locale.ROOT, "the button at (%.0f, %.0f) is on the screen, not in the picture: %08x %08x",
                                                b[0], b[1], onScreen, shared));
            }
            int same = 0, looked = 0;
            for (int y = 40; y < 600; y += 40) {
                for (int x = 40; x < 1000; x += 40) {
                    looked++;
                    if (Pixels.difference(Pixels.at(frame, WIDTH, HEIGHT, x, y), Pixels.at(picture, 1024, 768, x, y)) <= 8) same++;
                }
            }
            JvmHostTest.check(same > looked * 0.9, "below the panel the picture is the screen: " + same + " of " + looked + " points");
        }
    }

    static void hostCallback(String name, String text) {
        switch (name) {
            case "isAdColonyAdAvailable" -> TiaraBridge.isAdColonyAdAvailable();
            case "AdColonyVideoShown" -> TiaraBridge.AdColonyVideoShown();
            case "saveShareCallback" -> TiaraBridge.saveShareCallback();
            case "ScaleMyView" -> TiaraBridge.ScaleMyView(text);
            default -> JvmHostTest.check(false, "the visit knows the callback " + name);
        }
    }

    static long framesFor(double seconds) {
        return Math.round(seconds * 60);
    }

    // --- Sounds, in one form for the simulator's trace and the host's calls ---------------------

    private static final Pattern FIELD = Pattern.compile("\"(\\w+)\":(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}]+)");

    static List<String> simulatorSounds(String simulator, String assets, File script, File writable) throws Exception {
        writable.mkdirs();
        File trace = new File(writable, "trace.jsonl");
        Process sim = new ProcessBuilder(simulator, "--assets", assets, "--writable", writable.getPath(), "--trace",
                                         trace.getPath(), script.getPath())
                          .redirectErrorStream(true)
                          .redirectOutput(new File(writable, "simulator.out"))
                          .start();
        JvmHostTest.check(sim.waitFor() == 0, "the simulator plays " + script.getName());
        List<String> sounds = new ArrayList<>();
        for (String line : Files.readAllLines(trace.toPath())) {
            java.util.Map<String, String> f = new java.util.HashMap<>();
            Matcher m = FIELD.matcher(line);
            while (m.find()) f.put(m.group(1), m.group(2).replaceAll("^\"|\"$", ""));
            String ev = f.get("ev");
            if (!"music".equals(ev) && !"effect".equals(ev)) continue;
            String op = f.get("op");
            switch (op) {
                case "play" -> sounds.add(ev + " play " + f.get("file") + " " + f.get("loop") + ("effect".equals(ev) ? " " + f.get("id") : ""));
                case "stop" -> sounds.add(ev + " stop " + f.get("id"));
                case "volume" -> sounds.add(ev + " volume " + level(f.get("value")));
                default -> sounds.add(ev + " " + op);
            }
        }
        return sounds;
    }

    private static final Pattern CALL = Pattern.compile("(\\w+)\\((.*)\\)");

    static String canonical(String call, String assets) {
        Matcher m = CALL.matcher(call);
        if (!m.matches()) return call;
        String[] a = m.group(2).isEmpty() ? new String[0] : m.group(2).split(", ");
        return switch (m.group(1)) {
            case "playMusic" -> "music play " + name(a[0], assets) + " " + a[1];
            case "pauseMusic" -> "music pause";
            case "resumeMusic" -> "music resume";
            case "stopMusic" -> "music stop";
            case "setMusicVolume" -> "music volume " + level(a[0]);
            case "playEffect" -> "effect play " + name(a[1], assets) + " " + a[2] + " " + a[0];
            case "stopEffect" -> "effect stop " + a[0];
            case "stopAllEffects" -> "effect stopAll";
            case "pauseAllEffects" -> "effect pauseAll";
            case "resumeAllEffects" -> "effect resumeAll";
            case "setEffectsVolume" -> "effect volume " + level(a[0]);
            default -> call;
        };
    }

    private static String name(String path, String assets) {
        return path.startsWith(assets + "/") ? path.substring(assets.length() + 1) : path;
    }

    private static String level(String value) {
        return String.format(Locale.ROOT, "%.3f", Double.parseDouble(value));
    }
}
