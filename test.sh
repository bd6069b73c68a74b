#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: a normal build, then
# an address + undefined-behaviour sanitizer build; then runs each
# coverage-guided fuzz target briefly in a clang build (scripts/fuzz.sh runs
# them longer); then the game's web page in Debian's Chromium
# (scripts/web-test.sh; TIARA_SKIP_WEB=1 leaves it out).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc)

# Each step says what it starts: configuring a fresh build and running the
# fuzz targets take a minute or more with nothing else to show.
run_suite() {
  local dir=$1; shift
  echo "-- configuring $dir (cmake $*)"
  cmake -S . -B "$dir" "$@" >/dev/null
  echo "-- building $dir with $jobs jobs"
  cmake --build "$dir" -j"$jobs"
  echo "-- running the suite of $dir (ctest, $jobs at once)"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600)
}

echo "== normal build =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (address, undefined) =="
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DTIARA_SANITIZE=ON
echo "== fuzz targets (clang, libFuzzer), briefly =="
echo "-- configuring build-fuzz (clang, libFuzzer)"
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIARA_LIBFUZZER=ON -DTIARA_WERROR=OFF >/dev/null
echo "-- building the fuzz targets"
cmake --build build-fuzz -j"$jobs" --target libfuzzer_targets
seconds=$(sed -n 's/^TIARA_LIBFUZZER_SECONDS:[A-Z]*=//p' build-fuzz/CMakeCache.txt)
targets=$(cd build-fuzz && ctest -N -L libfuzzer | sed -n 's/.*libfuzzer\.//p' | tr '\n' ' ')
echo "-- fuzzing each target for ${seconds:-?} s, $jobs at once: $targets"
(cd build-fuzz && ctest --output-on-failure -L libfuzzer -j"$jobs")
echo "== the web page in Chromium (WebAssembly, WebGL) =="
if [ -n "${TIARA_SKIP_WEB:-}" ]; then
  echo "Skipped: TIARA_SKIP_WEB is set."
else
  TIARA_BUILD=build scripts/web-test.sh
fi
echo "All tests passed."
