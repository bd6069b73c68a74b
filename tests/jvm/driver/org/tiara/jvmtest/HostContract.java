package org.tiara.jvmtest;

import java.io.File;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;

/**
 * The host contract (docs/HOST.md) against the host classes, which are its reference
 * implementation: the tables of host classes, of the methods the library calls and of the
 * native entries must name exactly what the classes declare, with the same JNI signatures.
 */
final class HostContract {
    /** What the test reads from the stand-in classes; no host needs these. */
    private static final Set<String> TEST_HOOKS = Set.of("take", "takeLines", "takeBoxes", "peek", "peekFlushed", "setOpen");

    private HostContract() {}

    static void check(File doc, boolean withLibraryTable) throws Exception {
        JvmHostTest.section = "host contract";
        List<String> lines = Files.readAllLines(doc.toPath());
        List<String[]> classes = table(lines, "Role");
        List<String[]> calls = table(lines, "Java class", "Method");
        List<String[]> natives = table(lines, "Java class", "Native method");
        JvmHostTest.check(!classes.isEmpty() && !calls.isEmpty() && !natives.isEmpty(), "the doc has its three tables");

        Set<String> documentedClasses = new TreeSet<>();
        for (String[] row : classes) documentedClasses.add(row[0] + " " + row[1]);
        if (withLibraryTable) {
            Set<String> library = new TreeSet<>(Arrays.asList(Probe.hostClassTable()));
            JvmHostTest.check(documentedClasses.equals(library), "the doc's host classes are the library's: " + documentedClasses + " vs " + library);
        }

        Set<String> documentedCalls = new TreeSet<>();
        for (String[] row : calls) documentedCalls.add(row[0] + "." + row[1] + row[2] + " " + row[3]);
        Set<String> documentedNatives = new TreeSet<>();
        for (String[] row : natives) documentedNatives.add(row[0] + "." + row[1] + row[2]);

        Set<String> declaredCalls = new TreeSet<>();
        Set<String> declaredNatives = new TreeSet<>();
        for (String[] row : classes) {
            Class<?> c;
            try {
                c = Class.forName(row[1].replace('/', '.'), false, HostContract.class.getClassLoader());
            } catch (ClassNotFoundException e) {
                JvmHostTest.check(false, "the host class " + row[1] + " exists");
                continue;
            }
            for (Method m : c.getDeclaredMethods()) {
                if (!Modifier.isPublic(m.getModifiers()) || TEST_HOOKS.contains(m.getName())) continue;
                String name = row[1] + "." + m.getName() + signature(m);
                if (Modifier.isNative(m.getModifiers()))
                    declaredNatives.add(name);
                else
                    declaredCalls.add(name + (Modifier.isStatic(m.getModifiers()) ? " static" : " instance"));
            }
        }
        JvmHostTest.check(documentedCalls.equals(declaredCalls),
                          "the methods the library calls are the host classes' methods:\n  doc only " + minus(documentedCalls, declaredCalls) +
                              "\n  classes only " + minus(declaredCalls, documentedCalls));
        JvmHostTest.check(documentedNatives.equals(declaredNatives),
                          "the native entries are the host classes' native methods:\n  doc only " + minus(documentedNatives, declaredNatives) +
                              "\n  classes only " + minus(declaredNatives, documentedNatives));
    }

    /** The rows of the first table whose header starts with these cells, cells without backticks. */
    static List<String[]> table(List<String> lines, String... header) {
        List<String[]> rows = new ArrayList<>();
        for (int i = 0; i < lines.size(); i++) {
            String[] cells = cells(lines.get(i));
            if (cells.length < header.length || !Arrays.equals(Arrays.copyOf(cells, header.length), header)) continue;
            for (int j = i + 2; j < lines.size() && lines.get(j).trim().startsWith("|"); j++) rows.add(cells(lines.get(j)));
            break;
        }
        return rows;
    }

    private static String[] cells(String line) {
        String t = line.trim();
        if (!t.startsWith("|")) return new String[0];
        String[] parts = t.substring(1, t.endsWith("|") ? t.length() - 1 : t.length()).split("\\|", -1);
        String[] out = new String[parts.length];
        for (int i = 0; i < parts.length; i++) out[i] = parts[i].trim().replace("`", "");
        return out;
    }

    static String signature(Method m) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) s.append(type(p));
        return s.append(')').append(type(m.getReturnType())).toString();
    }

    private static String type(Class<?> c) {
        if (c == void.class) return "V";
        if (c == boolean.class) return "Z";
        if (c == int.class) return "I";
        if (c == float.class) return "F";
        if (c == long.class) return "J";
        if (c == double.class) return "D";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c == short.class) return "S";
        if (c.isArray()) return "[" + type(c.getComponentType());
        return "L" + c.getName().replace('.', '/') + ";";
    }

    private static Set<String> minus(Set<String> a, Set<String> b) {
        Set<String> out = new TreeSet<>(a);
        out.removeAll(b);
        return out;
    }
}
