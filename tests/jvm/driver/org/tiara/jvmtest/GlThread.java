package org.tiara.jvmtest;

import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import org.tiara.host.TiaraRenderer;

/**
 * The renderer's thread of a GL surface view: work queued onto it (queueEvent) runs there in
 * order, frames only when the host asks for them, so a paused view runs queued work and no
 * frames. Each call here waits until the work has run.
 */
final class GlThread implements AutoCloseable {
    private final ExecutorService thread = Executors.newSingleThreadExecutor(r -> new Thread(r, "GLThread"));

    /** A renderer thread made anew: its own context current, then the renderer initialised. */
    static GlThread withRenderer(int width, int height) throws Exception {
        GlThread gl = new GlThread();
        gl.run(() -> {
            Probe.makeHeadlessContextCurrent(width, height);
            TiaraRenderer.nativeInit(width, height);
        });
        return gl;
    }

    void run(Runnable work) throws Exception {
        call(() -> {
            work.run();
            return null;
        });
    }

    <T> T call(Callable<T> work) throws Exception {
        try {
            return thread.submit(work).get();
        } catch (ExecutionException e) {
            throw (Exception) e.getCause();
        }
    }

    void frames(int n) throws Exception {
        run(() -> {
            for (int i = 0; i < n; i++) Display.frame();
        });
    }

    @Override
    public void close() {
        thread.shutdown();
    }
}
