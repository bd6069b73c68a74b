import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Arrays;

/**
 * Runs the JVM host test with the host's classes in a class loader of their own, as an
 * Android app's classes are: a thread the library attaches later cannot find them by a
 * plain class lookup. Usage: TiaraLauncher CLASSES_DIR DRIVER_ARGS...
 */
public final class TiaraLauncher {
    public static void main(String[] args) throws Exception {
        URL classes = new File(args[0]).toURI().toURL();
        try (URLClassLoader app = new URLClassLoader("tiara-app", new URL[] {classes}, ClassLoader.getPlatformClassLoader())) {
            Class<?> driver = Class.forName("org.tiara.jvmtest.JvmHostTest", true, app);
            driver.getMethod("main", String[].class).invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
        } catch (InvocationTargetException e) {
            e.getCause().printStackTrace();
            System.exit(1);
        }
    }
}
