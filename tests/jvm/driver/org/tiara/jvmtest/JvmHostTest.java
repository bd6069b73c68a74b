package org.tiara.jvmtest;

import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.tiara.host.HostLog;
import org.tiara.host.TiaraAudio;
import org.tiara.host.TiaraBridge;
import org.tiara.host.TiaraMessages;
import org.tiara.host.TiaraPreferences;
import org.tiara.host.TiaraRenderer;

/**
 * A real JVM drives the real library as the Android host does: it loads it, initialises the
 * renderer, steps frames, touches, presses back, pauses and resumes, and calls the native
 * callbacks, while stand-in host classes record every call the library makes.
 *
 * Usage: JvmHostTest full|product LIBRARY_NAME WRITABLE_DIR HOST_DOC ASSETS_DIR. "full" runs against the
 * test build of the library, which can also be asked what it did; "product" checks that the
 * product library loads and answers every entry point. Both check HOST_DOC (docs/HOST.md)
 * against the host classes. "visit" (see Visit) plays a simulator script.
 */
public final class JvmHostTest {
    private static final float WIDTH_PIXELS = 2048;
    private static final float HEIGHT_PIXELS = 1536;

    private static int checks = 0;
    private static int failures = 0;
    static String section = "";

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        System.loadLibrary(args[1]);
        File writable = new File(args[2]);
        writable.mkdirs();
        deleteInside(writable); // every run starts with nothing left from the last

        if (mode.equals("visit")) {
            Visit.play(writable, Arrays.copyOfRange(args, 3, args.length));
            finish();
        }
        if (mode.equals("product")) {
            productLibraryAnswersEveryEntryPoint(writable);
        } else {
            Probe.startRecording();
            launch(writable, args[4]);
            aCallbackBeforeTheLaunchIsKept();
            theTitleIsDrawn();
            framesAreExactlyOneSixtiethOfASecond();
            everyBridgeOperationCallsItsHostMethod();
            aThreadTheJvmNeverSawFindsTheHostClasses();
            missingOrFailingHostMethodsDoNothing();
            scaleMyView();
            callbacksFromAnotherThreadWaitForTheNextFrame();
            videoAdAvailabilityAndSharing();
            touchesAndBackKey();
            pauseStopsTheGameAndResumeGoesOn();
            aRecreatedContextKeepsTheScene();
            aRendererThreadMadeAnewRunsTheFrames();
            lifecycleCallsOnTheRendererThread();
            settingsTheHostCannotTakeYetAreKept();
        }
        HostContract.check(new File(args[3]), mode.equals("full"));

        finish();
    }

    private static void deleteInside(File dir) {
        File[] left = dir.listFiles();
        for (File f : left == null ? new File[0] : left) {
            if (f.isDirectory()) deleteInside(f);
            f.delete();
        }
    }

    private static void finish() {
        System.out.println(checks + " checks, " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    // --- The test build -------------------------------------------------------------------

    private static void launch(File writable, String assets) {
        section = "launch";
        // The main thread stands for the renderer's thread here: its context is current first.
        check(Probe.makeHeadlessContextCurrent((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS), "a headless GL context is current");
        TiaraRenderer.nativeSetWritablePath(writable.getPath());
        TiaraRenderer.nativeAddSearchPath(assets);
        // Before the renderer starts: kept, not lost (see aCallbackBeforeTheLaunchIsKept).
        TiaraBridge.ScaleMyView("89");
        TiaraBridge.isAdColonyAdAvailable();
        TiaraRenderer.nativeInit((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS);
        List<String> settings = only(Probe.takeEvents(), "setting ");
        check(settings.contains("setting setFloat Scale_Ratio 1"), "launch stores Scale_Ratio = 1: " + settings);
        check(settings.contains("setting setBool Ad_Gravity_Bottom true"), "launch stores Ad_Gravity_Bottom = true");
        check(Float.valueOf(1.0f).equals(TiaraPreferences.peek("Scale_Ratio")), "the host's store holds Scale_Ratio 1.0");
        check(Float.valueOf(1.0f).equals(TiaraPreferences.peekFlushed("Scale_Ratio")), "and has flushed it");
        check(Boolean.TRUE.equals(TiaraPreferences.peek("Ad_Gravity_Bottom")), "the host's store holds Ad_Gravity_Bottom true");
        float[] scene = Probe.sceneState();
        check(scene.length == 4 && scene[2] == 1 && scene[3] == 1, "an unscaled scene runs after the launch");
        check(HostLog.take().isEmpty(), "the launch hooks call nothing in the host");
        List<String> audio = TiaraAudio.take();
        check(!audio.isEmpty() && audio.get(0).startsWith("playMusic(") && audio.get(0).endsWith("MAIN SCREEN.mp3, true)"),
              "the music starts through the host's audio class, looping: " + audio);
        check(audio.contains("setMusicVolume(0.0)") && audio.contains("setEffectsVolume(1.0)"), "with the launch's levels: " + audio);
    }

    private static void aCallbackBeforeTheLaunchIsKept() {
        section = "callbacks before the launch";
        frames(1);
        List<String> events = Arrays.asList(Probe.takeEvents());
        check(events.contains("setting setFloat Scale_Ratio 0.9"), "a view scale sent before the launch runs at the first frame: " + events);
        check(Float.valueOf(0.9f).equals(TiaraPreferences.peek("Scale_Ratio")), "and its ratio reaches the host's store");
        check(Boolean.TRUE.equals(TiaraPreferences.peek("isAdColonyAdAvailable")), "so does the video ad's availability");
        check(TiaraMessages.takeBoxes().equals(List.of("AdColony ad Available|AdColony ad Available")),
              "the host shows the message box, text and title as they are");
        frames(29);
        expectScene(0.5f, 1, 1, 0.9f, "the title is squeezed as asked");
        TiaraBridge.AdColonyVideoShown();
        TiaraBridge.ScaleMyView("99");
        frames(30);
        expectScene(0.5f, 1, 1, 1, "and back to full height");
        TiaraMessages.takeBoxes();
        Probe.takeEvents();
    }

    private static void theTitleIsDrawn() {
        section = "drawing";
        byte[] frame = Probe.readFramePixels();
        check(frame.length == (int) WIDTH_PIXELS * (int) HEIGHT_PIXELS * 4, "the frame can be read back: " + frame.length);
        int colours = Pixels.distinctColours(frame);
        check(colours > 16, "the title's frame is drawn, not blank: " + colours + " colours");
        check(Pixels.opaqueShare(frame) > 0.99, "and covers the whole surface");
    }

    private static void framesAreExactlyOneSixtiethOfASecond() {
        section = "frames";
        long framesBefore = Probe.frameCount();
        double timeBefore = Probe.elapsedTime();
        frames(60);
        check(Probe.frameCount() == framesBefore + 60, "60 renders are 60 frames");
        check(Math.abs(Probe.elapsedTime() - timeBefore - 1.0) < 1e-6, "60 frames are one second: " + (Probe.elapsedTime() - timeBefore));
        HostLog.take();
        Probe.takeEvents();
    }

    private static void everyBridgeOperationCallsItsHostMethod() {
        section = "bridge table";
        String crown = "Prinzessin \uD83D\uDC51 tr\u00E4umt"; // a supplementary character and an umlaut
        String[][] rows = {
            {"getInstance", "", "TiaraActivity.getInstance()"},
            {"ORBPromotion_ShowMoreButton", "", "TiaraActivity.showMore()"},
            {"ORBPromotion_HideMoreButton", "", "TiaraActivity.hideMore()"},
            {"ORBPromotion_ShowHomeScreenPopup", "true", "TiaraActivity.mainScreenTrue()"},
            {"ORBPromotion_ShowHomeScreenPopup", "false", "TiaraActivity.mainScreenFalse()"},
            {"Show_Banner", "", "TiaraActivity.getAd(), TiaraActivity#adshow()"},
            {"Hide_Banner", "", "TiaraActivity.getAd(), TiaraActivity#adhide()"},
            {"My_LanguageCodeIs", "-42", "TiaraActivity.call_multilang(-42)"},
            {"setMultiTouchOn", "true", "TiaraGLSurfaceView.multitouchon()"},
            {"setMultiTouchOn", "false", "TiaraGLSurfaceView.multitouchoff()"},
            {"openURL", "market://search?q=pub:Tiara", "TiaraActivityBase.openURL(market://search?q=pub:Tiara)"},
            {"ShowFullScreenAd", "", "TiaraActivityBase.showInterstitialAd()"},
            {"ShowAdColonyAd", "", "TiaraVideoActivity.showAdColonyVideoAd()"},
            {"Open_Share_Sheet", "", "TiaraBridge.SaveImageAndroidJNI(Image_Save.png)"},
            {"saveToGallry", "/pictures/princess.png", "TiaraBridge.SaveImageToGallery(/pictures/princess.png)"},
            {"StartRecording", crown, "TiaraBridge.StartRecording(" + crown + ")"},
            {"StopRecording", "", "TiaraBridge.StopRecording()"},
            {"Initialize_AdmobBanner", "", ""},
            {"LoadORBPromotion", "", ""},
        };
        for (String[] row : rows) {
            boolean pending = Probe.bridgeCall(row[0], row[1]);
            check(!pending, row[0] + " leaves no exception pending");
            check(String.join(", ", HostLog.take()).equals(row[2]), row[0] + "(" + row[1] + ") calls " + row[2]);
        }
        List<String> logs = only(Probe.takeEvents(), "log Host call");
        check(logs.isEmpty(), "no host call was refused: " + logs);
    }

    private static void aThreadTheJvmNeverSawFindsTheHostClasses() {
        section = "native thread";
        Probe.bridgeCallFromNativeThread("StartRecording", "from a native thread");
        check(HostLog.take().equals(List.of("TiaraBridge.StartRecording(from a native thread)")),
              "a native thread attached on demand finds the app's classes");
        Probe.bridgeCallFromNativeThread("StopRecording", "");
        check(HostLog.take().equals(List.of("TiaraBridge.StopRecording()")), "and so does the next one");
    }

    private static void missingOrFailingHostMethodsDoNothing() {
        section = "missing host methods";
        Probe.setHostClassPath("activityBase", "org/tiara/host/PlainActivityBase");
        check(!Probe.bridgeCall("ShowFullScreenAd", ""), "a base class lacking showInterstitialAd leaves no exception");
        check(HostLog.take().isEmpty(), "and calls nothing");
        check(!Probe.bridgeCall("ShowFullScreenAd", ""), "asking again leaves no exception either");
        List<String> logs = only(Probe.takeEvents(), "log Host call");
        check(logs.size() == 1 && logs.get(0).contains("showInterstitialAd"), "the missing method is logged once: " + logs);
        Probe.bridgeCall("openURL", "market://x");
        check(HostLog.take().equals(List.of("PlainActivityBase.openURL(market://x)")), "the class's other methods still answer");
        Probe.setHostClassPath("activityBase", "org/tiara/host/TiaraActivityBase");

        Probe.setHostClassPath("videoActivity", "org/tiara/host/NoSuchActivity");
        check(!Probe.bridgeCall("ShowAdColonyAd", ""), "a missing class leaves no exception");
        check(HostLog.take().isEmpty(), "a missing class calls nothing");
        Probe.setHostClassPath("videoActivity", "org/tiara/host/ThrowingVideoActivity");
        check(!Probe.bridgeCall("ShowAdColonyAd", ""), "a host method that throws leaves no exception");
        check(HostLog.take().equals(List.of("ThrowingVideoActivity.showAdColonyVideoAd()")), "the throwing method was called");
        logs = only(Probe.takeEvents(), "log Host call");
        check(logs.size() == 2, "the missing class and the exception are logged: " + logs);
        Probe.setHostClassPath("videoActivity", "org/tiara/host/TiaraVideoActivity");
    }

    private static void scaleMyView() {
        section = "ScaleMyView";
        Probe.takeEvents();
        TiaraBridge.ScaleMyView("99");
        List<String> events = Arrays.asList(Probe.takeEvents());
        check(only(events, "setting ").isEmpty(), "99 on an unscaled scene stores nothing: " + events);
        check(events.contains("log Scale : 1.000000"), "99 logs its ratio 1.0");
        check(Probe.scalePixels() == 100, "ScalePixels is the value plus one");
        frames(30);
        expectScene(0.5f, 1, 1, 1, "99 leaves the scene unscaled, anchored at its top");

        TiaraBridge.ScaleMyView("89");
        events = Arrays.asList(Probe.takeEvents());
        check(only(events, "setting ").equals(List.of("setting setFloat Scale_Ratio 0.9", "setting flush")),
              "89 stores Scale_Ratio 0.9 and flushes: " + events);
        check(events.contains("log 89 View Scale"), "89 logs its value");
        check(Float.valueOf(0.9f).equals(TiaraPreferences.peek("Scale_Ratio")), "the store holds 0.9");
        frames(15);
        float half = Probe.sceneState()[3];
        check(Math.abs(half - 0.95f) < 0.002f, "halfway through 0.5 s the height is 0.95: " + half);
        frames(14);
        check(Probe.sceneState()[3] > 0.9f, "the squeeze is not over before 0.5 s");
        frames(1);
        expectScene(0.5f, 1, 1, 0.9f, "89 squeezes the height to 0.9 in 0.5 s, top anchored, width kept");

        TiaraBridge.ScaleMyView("79");
        expectScene(0.5f, 1, 1, 1, "a second value snaps back to full height first");
        frames(30);
        expectScene(0.5f, 1, 1, 0.8f, "and then squeezes to the new value");
        Probe.takeEvents();

        String[] ignored = {null, "", "abc", "   ", "-", "-5", "100", "99999999999999999999"};
        for (String text : ignored) {
            TiaraBridge.ScaleMyView(text);
            frames(30);
            events = Arrays.asList(Probe.takeEvents());
            check(only(events, "setting ").isEmpty(), "\"" + text + "\" stores nothing: " + events);
            check(only(events, "log ScaleMyView").size() == 1, "\"" + text + "\" is logged");
            expectScene(0.5f, 1, 1, 0.8f, "\"" + text + "\" keeps the view's scale");
        }
        check(Probe.scalePixels() == 80, "ignored values leave ScalePixels alone");

        TiaraBridge.ScaleMyView("  +49 pixels");
        frames(30);
        expectScene(0.5f, 1, 1, 0.5f, "a number with blanks, a sign and a tail is read as atoi reads it");
        TiaraBridge.ScaleMyView("99");
        frames(30);
        expectScene(0.5f, 1, 1, 1, "99 on a squeezed scene brings it back to full height");
        check(Float.valueOf(1.0f).equals(TiaraPreferences.peek("Scale_Ratio")), "and stores 1.0");
        Probe.takeEvents();
    }

    private static void callbacksFromAnotherThreadWaitForTheNextFrame() throws Exception {
        section = "callbacks off the engine thread";
        Thread ui = new Thread(() -> {
            TiaraBridge.ScaleMyView("89");
            TiaraBridge.isAdColonyAdAvailable();
        });
        ui.start();
        ui.join();
        check(Probe.takeEvents().length == 0, "nothing runs on the other thread");
        expectScene(0.5f, 1, 1, 1, "the scene is untouched until the next frame");
        frames(1);
        List<String> events = Arrays.asList(Probe.takeEvents());
        check(events.contains("setting setFloat Scale_Ratio 0.9"), "the queued view scale runs at the next frame: " + events);
        check(events.contains("messageBox AdColony ad Available|AdColony ad Available"), "the queued message box shows then");
        frames(30);
        expectScene(0.5f, 1, 1, 0.9f, "the queued squeeze completes");
        TiaraBridge.AdColonyVideoShown();
        TiaraBridge.ScaleMyView("99");
        frames(30);
        Probe.takeEvents();
    }

    private static void videoAdAvailabilityAndSharing() {
        section = "video ad and sharing";
        TiaraMessages.takeBoxes();
        TiaraBridge.isAdColonyAdAvailable();
        check(Probe.isAdcolonyAdAvailable(), "isAdcolonyAdAvailable reads true after the host said so");
        TiaraBridge.AdColonyVideoShown();
        check(!Probe.isAdcolonyAdAvailable(), "and false once the video was shown");
        List<String> events = Arrays.asList(Probe.takeEvents());
        check(only(events, "messageBox ").equals(List.of(
                  "messageBox AdColony ad Available|AdColony ad Available",
                  "messageBox AdColony Video Compelte|AdColony Video Compelte")),
              "two message boxes: " + events);
        check(only(events, "setting ").equals(List.of(
                  "setting setBool isAdColonyAdAvailable true", "setting flush",
                  "setting setBool isAdColonyAdAvailable false", "setting flush")),
              "each callback stores the flag and flushes: " + events);
        check(Boolean.FALSE.equals(TiaraPreferences.peek("isAdColonyAdAvailable")), "the host's store holds false");
        check(TiaraMessages.takeBoxes().size() == 2, "the host showed both message boxes");

        TiaraBridge.saveShareCallback();
        check(Arrays.asList(Probe.takeEvents()).equals(List.of("log Sharing Done")), "sharing done is one log line and nothing else");
        check(HostLog.take().isEmpty(), "no callback calls the host");
    }

    private static void touchesAndBackKey() throws Exception {
        section = "touches and back key";
        Probe.installInputProbe();
        frames(1);
        touch(TiaraRenderer.TOUCH_BEGAN, new int[] {3}, new float[] {1024}, new float[] {768});
        touch(TiaraRenderer.TOUCH_MOVED, new int[] {3}, new float[] {512}, new float[] {384});
        touch(TiaraRenderer.TOUCH_ENDED, new int[] {3}, new float[] {512}, new float[] {384});
        check(inputs().equals(List.of("began 3 (512,384)", "moved 3 (256,576)", "ended 3 (256,576)")),
              "view pixels arrive as design units, y upwards, with their pointer id");

        touch(TiaraRenderer.TOUCH_BEGAN, new int[] {1, 2}, new float[] {0, 2048}, new float[] {1536, 0});
        touch(TiaraRenderer.TOUCH_CANCELLED, new int[] {1, 2}, new float[] {0, 2048}, new float[] {1536, 0});
        check(inputs().equals(List.of("began 1 (0,0)", "began 2 (1024,768)", "cancelled 1 (0,0)", "cancelled 2 (1024,768)")),
              "two pointers at once");

        touch(TiaraRenderer.TOUCH_BEGAN, new int[] {1, 2}, new float[] {0}, new float[] {0});
        touch(TiaraRenderer.TOUCH_BEGAN, null, null, null);
        touch(7, new int[] {1}, new float[] {0}, new float[] {0});
        String[] events = Probe.takeEvents();
        check(only(events, "input ").isEmpty(), "malformed touches are ignored");
        check(only(events, "log Touches").size() == 3, "and logged");

        Thread ui = new Thread(() -> TiaraRenderer.nativeTouches(TiaraRenderer.TOUCH_BEGAN, new int[] {5},
                                                                 new float[] {2048}, new float[] {1536}));
        ui.start();
        ui.join();
        check(inputs().isEmpty(), "a touch from the UI thread waits for the engine thread");
        frames(1);
        check(inputs().equals(List.of("began 5 (1024,0)")), "and arrives at the next frame");
        touch(TiaraRenderer.TOUCH_ENDED, new int[] {5}, new float[] {2048}, new float[] {1536});
        inputs();

        motionEventsAsTheViewGetsThem();
        aSurfaceChangeMapsTouchesAtOnce();

        TiaraRenderer.nativeBackKey();
        check(inputs().equals(List.of("back")), "the back key reaches the running scene's layers");
        HostLog.take();
        Probe.takeEvents();
    }

    private static void motionEventsAsTheViewGetsThem() {
        final int down = TiaraRenderer.ACTION_DOWN, up = TiaraRenderer.ACTION_UP, move = TiaraRenderer.ACTION_MOVE;
        final int cancel = TiaraRenderer.ACTION_CANCEL, pointerDown = TiaraRenderer.ACTION_POINTER_DOWN;
        final int pointerUp = TiaraRenderer.ACTION_POINTER_UP, hoverMove = 7;
        // action, action index, the pointers (id, x, y in view pixels), what the game hears.
        Object[][] rows = {
            {down, 0, new float[] {7, 100, 100}, List.of("began 7 (50,718)")},
            {pointerDown, 1, new float[] {7, 100, 100, 8, 300, 300}, List.of("began 8 (150,618)")},
            {move, 0, new float[] {7, 110, 100, 8, 310, 300}, List.of("moved 7 (55,718)", "moved 8 (155,618)")},
            {pointerUp, 0, new float[] {7, 110, 100, 8, 310, 300}, List.of("ended 7 (55,718)")},
            {move, 0, new float[] {8, 320, 300}, List.of("moved 8 (160,618)")},
            {up, 0, new float[] {8, 320, 300}, List.of("ended 8 (160,618)")},
            {down, 0, new float[] {2, 0, 0}, List.of("began 2 (0,768)")},
            {hoverMove, 0, new float[] {2, 50, 50}, List.of()},
            {pointerDown, 3, new float[] {2, 0, 0}, List.of()},
            {cancel, 0, new float[] {2, 0, 0}, List.of("cancelled 2 (0,768)")},
        };
        for (Object[] row : rows) {
            float[] p = (float[]) row[2];
            int n = p.length / 3;
            int[] ids = new int[n];
            float[] xs = new float[n], ys = new float[n];
            for (int i = 0; i < n; i++) {
                ids[i] = (int) p[3 * i];
                xs[i] = p[3 * i + 1];
                ys[i] = p[3 * i + 2];
            }
            TiaraRenderer.nativeMotionEvent((Integer) row[0], (Integer) row[1], ids, xs, ys);
            List<String> heard = inputs();
            check(heard.equals(row[3]), "motion event " + row[0] + " at index " + row[1] + " gives " + row[3] + ": " + heard);
        }
        TiaraRenderer.nativeMotionEvent(down, 0, new int[] {1, 2}, new float[] {0}, new float[] {0});
        String[] events = Probe.takeEvents();
        check(only(events, "input ").isEmpty(), "a motion event with unmatched arrays is ignored");
        check(only(events, "log Motion event").size() == 1, "and logged");
    }

    private static void aSurfaceChangeMapsTouchesAtOnce() {
        TiaraRenderer.nativeSurfaceChanged(1920, 1080);
        // The title's play button, at (335, 269) in design units.
        float x = 335 * 1920 / 1024f, y = (768 - 269) * 1080 / 768f;
        TiaraRenderer.nativeMotionEvent(TiaraRenderer.ACTION_DOWN, 0, new int[] {1}, new float[] {x}, new float[] {y});
        TiaraRenderer.nativeMotionEvent(TiaraRenderer.ACTION_UP, 0, new int[] {1}, new float[] {x}, new float[] {y});
        check(inputs().equals(List.of("began 1 (335,269)", "ended 1 (335,269)")),
              "after a surface change to 1920 x 1080 the play button is where it shows");
        TiaraRenderer.nativeSurfaceChanged(0, 1080);
        check(only(Probe.takeEvents(), "log Surface changed").size() == 1, "a surface of no size is refused and logged");
        TiaraRenderer.nativeSurfaceChanged((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS);
    }

    private static void pauseStopsTheGameAndResumeGoesOn() {
        section = "pause and resume";
        TiaraBridge.ScaleMyView("69");
        frames(15);
        float before = Probe.sceneState()[3];
        TiaraRenderer.nativeOnPause();
        check(!Probe.isAnimating(), "pause stops the frame loop");
        check(only(Probe.takeEvents(), "music ").contains("music pause"), "pause pauses the music");
        frames(30);
        check(Probe.sceneState()[3] == before, "nothing moves while paused");
        touch(TiaraRenderer.TOUCH_BEGAN, new int[] {9}, new float[] {10}, new float[] {10});
        check(inputs().isEmpty(), "no touch is delivered while paused");

        TiaraRenderer.nativeOnResume();
        check(Probe.isAnimating(), "resume starts the frame loop");
        check(only(Probe.takeEvents(), "music ").contains("music resume"), "resume resumes the music");
        frames(15);
        expectScene(0.5f, 1, 1, 0.7f, "the squeeze goes on where it stopped");
        TiaraBridge.ScaleMyView("99");
        frames(30);
        Probe.takeEvents();
    }

    private static void lifecycleCallsOnTheRendererThread() throws Exception {
        section = "pause and resume on the renderer thread";
        GlThread gl = GlThread.withRenderer((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS);
        gl.frames(5);
        TiaraAudio.take();
        Probe.takeEvents();
        TiaraMessages.takeLines();
        // As the activity's own onPause does: queued onto the renderer's thread, and no more frames.
        gl.run(TiaraRenderer::nativeOnPause);
        check(TiaraAudio.take().equals(List.of("setMusicVolume(0.0)", "pauseMusic()")), "the music stops at once, with no frame");
        check(!Probe.isAnimating(), "the frame loop stops");
        gl.run(TiaraRenderer::nativeOnResume);
        List<String> audio = TiaraAudio.take();
        check(audio.size() >= 1 && audio.get(0).equals("resumeMusic()"), "resume starts the music again at once: " + audio);
        check(Probe.isAnimating(), "and the frame loop");
        check(only(Probe.takeEvents(), "log nativeOn").isEmpty(), "nothing is said about threads");
        byte[] frame = gl.call(() -> {
            TiaraRenderer.nativeRender();
            return Probe.readFramePixels();
        });
        check(Pixels.distinctColours(frame) > 16, "a renderer thread made anew draws again after its context was made");

        // Delivered from the activity's thread instead: it waits for the next frame, and is told once.
        TiaraRenderer.nativeOnPause();
        check(TiaraAudio.take().isEmpty(), "a pause from another thread waits");
        List<String> said = TiaraMessages.takeLines();
        check(only(said, "nativeOnPause delivered on the wrong thread").size() == 1, "and is logged through the host: " + said);
        gl.frames(1);
        check(TiaraAudio.take().equals(List.of("setMusicVolume(0.0)", "pauseMusic()")), "it runs before the next frame");
        check(!Probe.isAnimating(), "the loop is stopped");
        TiaraRenderer.nativeOnResume();
        TiaraRenderer.nativeOnPause();
        TiaraRenderer.nativeOnResume();
        gl.frames(1);
        check(only(TiaraMessages.takeLines(), "nativeOn").size() == 1, "the wrong thread is told once per entry");
        check(Probe.isAnimating(), "every call still ran, in order");
        gl.close();
        Probe.takeEvents();
        TiaraAudio.take();
    }

    private static void settingsTheHostCannotTakeYetAreKept() throws Exception {
        section = "settings the host cannot take";
        GlThread gl = GlThread.withRenderer((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS);
        TiaraPreferences.setOpen(false);
        gl.run(() -> TiaraBridge.ScaleMyView("89"));
        check(Probe.settingsWaiting() == 1, "a closed store leaves the ratio waiting: " + Probe.settingsWaiting());
        check(!Float.valueOf(0.9f).equals(TiaraPreferences.peek("Scale_Ratio")), "the host's store has not got it");
        TiaraPreferences.setOpen(true);
        gl.run(() -> TiaraBridge.isAdColonyAdAvailable());
        check(Probe.settingsWaiting() == 0, "the next write hands it over");
        check(Float.valueOf(0.9f).equals(TiaraPreferences.peekFlushed("Scale_Ratio")), "and it is flushed");
        gl.frames(30);
        gl.run(() -> TiaraBridge.ScaleMyView("99"));
        gl.frames(30);
        gl.close();
        Probe.takeEvents();
        TiaraMessages.takeBoxes();
    }

    private static void aRecreatedContextKeepsTheScene() {
        section = "context recreated";
        long scene = Probe.runningSceneId();
        TiaraRenderer.nativeInit((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS);
        frames(1);
        List<String> events = Arrays.asList(Probe.takeEvents());
        check(events.contains("log event_come_to_foreground"), "a second init tells the game it came to the foreground");
        check(only(events, "scene").isEmpty() && only(events, "setting ").isEmpty(), "and neither launches nor rebuilds: " + events);
        check(Probe.runningSceneId() == scene, "the same scene runs");
    }

    private static void aRendererThreadMadeAnewRunsTheFrames() throws Exception {
        section = "new renderer thread";
        long scene = Probe.runningSceneId();
        long[] advanced = {-1};
        // The host's GL view was detached and attached again: its renderer runs on a new thread.
        Thread gl = new Thread(() -> {
            TiaraRenderer.nativeInit((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS);
            long before = Probe.frameCount();
            frames(5);
            advanced[0] = Probe.frameCount() - before;
        });
        gl.start();
        gl.join();
        check(advanced[0] == 5, "the new renderer thread's frames run: " + advanced[0]);
        check(Probe.runningSceneId() == scene, "on the same scene");
        Probe.takeEvents();
        long before = Probe.frameCount();
        frames(3);
        check(Probe.frameCount() == before, "the old thread's frames are refused");
        check(only(Probe.takeEvents(), "log Frame asked for").size() == 1, "and logged once");
        check(only(TiaraMessages.takeLines(), "Frame asked for").size() == 1, "the host's log has the line too");
    }

    // --- The product library ----------------------------------------------------------------

    private static void productLibraryAnswersEveryEntryPoint(File writable) {
        section = "product library";
        TiaraRenderer.nativeSetWritablePath(writable.getPath());
        TiaraRenderer.nativeInit((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS);
        frames(60);
        TiaraRenderer.nativeTouches(TiaraRenderer.TOUCH_BEGAN, new int[] {1}, new float[] {10}, new float[] {10});
        TiaraRenderer.nativeTouches(TiaraRenderer.TOUCH_ENDED, new int[] {1}, new float[] {10}, new float[] {10});
        TiaraRenderer.nativeBackKey();
        TiaraRenderer.nativeOnPause();
        TiaraRenderer.nativeOnResume();
        TiaraBridge.isAdColonyAdAvailable();
        TiaraBridge.AdColonyVideoShown();
        TiaraBridge.saveShareCallback();
        TiaraBridge.ScaleMyView("89");
        frames(30);
        TiaraRenderer.nativeInit((int) WIDTH_PIXELS, (int) HEIGHT_PIXELS);
        frames(1);
        check(Float.valueOf(0.9f).equals(TiaraPreferences.peekFlushed("Scale_Ratio")), "the settings reach the host's store");
        check(Boolean.TRUE.equals(TiaraPreferences.peek("Ad_Gravity_Bottom")), "all of them");
        check(TiaraMessages.takeBoxes().size() == 2, "message boxes reach the host");
        check(TiaraMessages.takeLines().contains("Sharing Done"), "and log lines");
        check(!TiaraAudio.take().isEmpty(), "and sound");
        TiaraRenderer.nativeMotionEvent(TiaraRenderer.ACTION_DOWN, 0, new int[] {4}, new float[] {10}, new float[] {10});
        TiaraRenderer.nativeMotionEvent(TiaraRenderer.ACTION_UP, 0, new int[] {4}, new float[] {10}, new float[] {10});
        TiaraRenderer.nativeSurfaceChanged(1920, 1080);
        frames(1);
    }

    // --- Helpers ----------------------------------------------------------------------------

    private static void frames(int n) {
        for (int i = 0; i < n; i++) Display.frame();
    }

    private static void touch(int phase, int[] ids, float[] xs, float[] ys) {
        TiaraRenderer.nativeTouches(phase, ids, xs, ys);
    }

    /** The input probe's records since the last call. */
    private static List<String> inputs() {
        List<String> out = new ArrayList<>();
        for (String e : Probe.takeEvents())
            if (e.startsWith("input ")) out.add(e.substring("input ".length()));
        return out;
    }

    private static List<String> only(String[] events, String prefix) {
        return only(Arrays.asList(events), prefix);
    }

    private static List<String> only(List<String> events, String prefix) {
        List<String> out = new ArrayList<>();
        for (String e : events)
            if (e.startsWith(prefix)) out.add(e);
        return out;
    }

    private static void expectScene(float anchorX, float anchorY, float scaleX, float scaleY, String what) {
        float[] s = Probe.sceneState();
        check(s.length == 4 && s[0] == anchorX && s[1] == anchorY && s[2] == scaleX && s[3] == scaleY,
              what + ": " + Arrays.toString(s));
    }

    static void check(boolean ok, String what) {
        checks++;
        if (!ok) {
            failures++;
            System.out.println("FAIL [" + section + "] " + what);
        }
    }
}
