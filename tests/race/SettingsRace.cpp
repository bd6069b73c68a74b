// tiara-settings-race: two programs flushing one settings file against each
// other (the desktop player started twice, or the player and the simulator
// given the same folder) must leave it one whole version at every moment,
// and after either is killed at any moment.
//
//   tiara-settings-race [--seconds S] [--kills N] DIR
//
// Two writer processes flush DIR/settings.txt as fast as they can for S
// seconds (default 60) while this process reads it; then both are started
// and killed N times (default 200) at random moments. Prints what it saw;
// exit status 0 when every read and every file left by a kill was whole.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "storage/Files.h"
#include "storage/Settings.h"

namespace {

constexpr int kKeys = 40;

std::string keyName(int k) { return "key " + std::to_string(k); }

// One writer: every flush is one version, all its keys the same number.
[[noreturn]] void writeForever(const std::string& path, int writer) {
    engine::FileSettings settings(path);
    for (int version = 1;; ++version) {
        settings.setFloat("writer", float(writer));
        for (int k = 0; k < kKeys; ++k) settings.setFloat(keyName(k), float(version));
        settings.flush();
    }
}

pid_t startWriter(const std::string& path, int writer) {
    const pid_t pid = fork();
    if (pid == 0) writeForever(path, writer);
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Whole: every line reads, and every key holds the same version.
bool isWhole(const std::string& text) {
    if (text.empty() || text.back() != '\n') return false;
    int lines = 0;
    std::string value;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        ++lines;
        if (line.compare(0, 10, "float key ") != 0) {
            if (line.compare(0, 13, "float writer ") != 0) return false;
            continue;
        }
        const std::string v = line.substr(line.rfind(' ') + 1);
        if (value.empty()) value = v;
        if (v != value) return false;
    }
    return lines == kKeys + 1;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    int kills = 200;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--kills" && i + 1 < argc)
            kills = std::atoi(argv[++i]);
        else if (arg[0] != '-' && dir.empty())
            dir = arg;
        else
            dir.clear(), i = argc;
    }
    if (dir.empty() || seconds < 0 || kills < 0) {
        std::fputs("usage: tiara-settings-race [--seconds S] [--kills N] DIR\n", stderr);
        return 1;
    }
    engine::FileSystem().setWritablePath(dir);  // makes the folder
    const std::string path = dir + "/settings.txt";

    // Flushing against each other, read all the while.
    long long reads = 0, broken = 0;
    const pid_t first = startWriter(path, 1), second = startWriter(path, 2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::string text;
        if (!engine::FileSystem::readFile(path, text)) continue;  // not there before the first flush
        ++reads;
        if (!isWhole(text)) ++broken;
    }
    stop(first);
    stop(second);

    // Both killed at a moment of chance.
    std::mt19937 random(20270101);
    int killsBroken = 0;
    for (int i = 0; i < kills; ++i) {
        const pid_t a = startWriter(path, 1), b = startWriter(path, 2);
        usleep(useconds_t(1000 + random() % 20000));
        kill(a, SIGKILL);
        kill(b, SIGKILL);
        waitpid(a, nullptr, 0);
        waitpid(b, nullptr, 0);
        std::string text;
        if (!engine::FileSystem::readFile(path, text) || !isWhole(text)) ++killsBroken;
    }
    std::printf("reads %lld, not whole %lld; kills %d, file not whole after %d\n", reads, broken, kills, killsBroken);
    return broken == 0 && killsBroken == 0 && (reads > 0 || seconds == 0) ? 0 : 1;
}
