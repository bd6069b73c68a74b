// tiara-web-timing: the native side of the page's screen timing, on the same
// script and the same code (docs/PERFORMANCE.md, the web section).
//   tiara-web-timing ASSETS SCRIPT RUNS
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ScreenTiming.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[3]) < 1) {
        std::fprintf(stderr, "usage: tiara-web-timing ASSETS SCRIPT RUNS\n");
        return 1;
    }
    std::ifstream script(argv[2]);
    if (!script) {
        std::fprintf(stderr, "tiara-web-timing: cannot read %s\n", argv[2]);
        return 1;
    }
    std::printf("%s\n", web::timeScreenFrames(script, argv[1], std::atoi(argv[3])).c_str());
    return 0;
}
