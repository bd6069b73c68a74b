// tiara-sim: plays a scripted session of the game headless and writes a
// trace of everything observable, deterministically.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "Runner.h"
#include "storage/Files.h"

namespace {

// Also returned when the trace cannot be completed on closing, whatever the script's own status
// was.
constexpr int kExitUsage = 1;

const char* const kUsage =
    "usage: tiara-sim [--assets DIR] [--assets-scale S] [--writable DIR] [--trace FILE]\n"
    "                 [--missing-assets] SCRIPT\n"
    "\n"
    "Plays SCRIPT (\"-\" reads standard input) on the game with exact 1/60 s frames and\n"
    "writes the trace as JSON Lines to FILE (default: standard output).\n"
    "  --assets DIR      pictures, particle lists and sounds (default: the placeholder pack)\n"
    "  --assets-scale S  the art's pictures have S pixels to a design point (0.25 to 8;\n"
    "                    default: what DIR's assets-scale.txt says, else 1)\n"
    "  --writable DIR    the game's writable directory (default: a fresh temporary one)\n"
    "  --trace FILE      where the trace goes\n"
    "  --missing-assets  at the end, print the assets the game asked for that DIR lacks,\n"
    "                    one a line, to standard output (the trace then goes only to --trace)\n"
    "Exit status: 0 when the script ran to its end, 2 for a malformed script line,\n"
    "1 for a wrong command line or a file that cannot be opened.\n";

// Writes to stderr, since stdout may be carrying the trace, and returns the exit status so that
// main can return the call directly.
int usageError(const std::string& message) {
    std::fprintf(stderr, "tiara-sim: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    sim::SessionOptions options;
    // The default is a macro set at build time; --assets overwrites it.
    options.assetsDir = TIARA_DEFAULT_ASSETS;
    std::string tracePath;
    std::string scriptPath;
    bool listMissing = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it
        // again. For "--trace out.jsonl play.txt" i goes from 1 to 2 here, and the loop continues
        // at 3 with the script. When nothing follows, it returns false and leaves the target
        // untouched.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--assets") {
            if (!value(options.assetsDir)) return usageError("--assets needs a directory");
        } else if (arg == "--assets-scale") {
            std::string scale;
            if (!value(scale) || !engine::parsePictureScale(scale, options.assetsScale))
                return usageError("--assets-scale needs a scale from 0.25 to 8");
        } else if (arg == "--writable") {
            if (!value(options.writableDir)) return usageError("--writable needs a directory");
        } else if (arg == "--trace") {
            if (!value(tracePath)) return usageError("--trace needs a file");
        } else if (arg == "--missing-assets") {
            // The size test in the next branch lets a lone "-" through, so it becomes the script
            // path and means standard input.
            listMissing = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else if (scriptPath.empty()) {
            scriptPath = arg;
        } else {
            return usageError("only one script, please");
        }
    }
    if (scriptPath.empty()) return usageError("no script given");
    // Watching is switched on only when the list is wanted; without it missingAssets() returns
    // nothing.
    options.watchAssets = listMissing;

    std::ifstream scriptFile;
    // Points at standard input or at scriptFile, which is declared out here so that it stays open
    // for the whole run.
    std::istream* script = &std::cin;
    std::string label = "standard input";
    if (scriptPath != "-") {
        scriptFile.open(scriptPath);
        if (!scriptFile) {
            std::fprintf(stderr, "tiara-sim: cannot read the script %s: %s\n", scriptPath.c_str(),
                         std::strerror(errno));
            return kExitUsage;
        }
        script = &scriptFile;
        label = scriptPath;
    }

    // Three cases: the --trace file if given, /dev/null if only the missing assets are wanted,
    // because their names go to standard output, and otherwise standard output.
    std::FILE* traceOut = stdout;
    if (!tracePath.empty()) {
        traceOut = std::fopen(tracePath.c_str(), "w");
    } else if (listMissing) {
        traceOut = std::fopen("/dev/null", "w");
    }
    if (!traceOut) {
        std::fprintf(stderr, "tiara-sim: cannot write the trace %s: %s\n", tracePath.c_str(), std::strerror(errno));
        return kExitUsage;
    }

    // The inner block destroys the session, then the trace writer it refers to, before the stream
    // they write to is closed below.
    int status;
    {
        sim::TraceWriter trace(traceOut);
        sim::Session session(trace, options);
        status = sim::runScript(*script, label, session, trace);
        // Asked while the session is alive, as the watch and the engine's files belong to it.
        if (listMissing)
            for (const std::string& name : session.missingAssets()) std::printf("%s\n", name.c_str());
    }
    // Buffered output may reach the disk only at fclose, so a full disk can first show here.
    // Standard output is flushed instead of closed.
    if (traceOut != stdout && std::fclose(traceOut) != 0) {
        std::fprintf(stderr, "tiara-sim: the trace could not be written completely\n");
        return kExitUsage;
    }
    std::fflush(stdout);
    return status;
}
