#!/usr/bin/env bash
# The test command: installs what is missing, configures a Release build, builds
# everything and runs every test under CTest. Exits non-zero on any failure.
#   scripts/test.sh              Release build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --viewers    the viewer step: the checks with Inkscape and LibreOffice,
#                                in the Release build of build/
#   scripts/test.sh --tsan       ThreadSanitizer build in build-tsan/ of what the threaded
#                                tests need, and those tests: the element and hot-spot
#                                loops, the stress-record store, the time-history readers,
#                                the threaded run sessions and the signal script
# TARVIK_JOBS sets the number of parallel build and test jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh "${1:-}"

build_dir=build
extra=()
label=()
targets=()
if [[ "${1:-}" == "--sanitize" ]]; then
    build_dir=build-asan
    extra=(-DTARVIK_SANITIZE=ON)
    # What the system's Qt libraries keep until the end of the process is not reported.
    export LSAN_OPTIONS="suppressions=$root/scripts/qt-leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
elif [[ "${1:-}" == "--tsan" ]]; then
    build_dir=build-tsan
    extra=(-DTARVIK_TSAN=ON -DTARVIK_VIEWERS=OFF -DTARVIK_BENCH=OFF)
    # Only the program, the generator and the test programs of the threaded tests.
    targets=(--target tarvik modelgen fatigue_engine_tests fatigue_timehistory_tests fatigue_startup_tests)
    label=(-R '^(ElementLoop|ElementLoopThreads|StressRecordStoreTest|OrderedLoop|HotspotCheck|HotspotTransformation|TimeHistoryReading|TimeStressLine|ThreadedRunSession|HotspotRunSession)\.|^StressRecordStore/|^EndToEnd\.SignalsEndTheRunAndTheProgramInOrder$')
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
    # The program runs several times slower: the signal script waits longer for its prompt.
    export TARVIK_TEST_PACE=5
elif [[ "${1:-}" == "--viewers" ]]; then
    extra=(-DTARVIK_VIEWERS=ON)
    label=(-L viewers)
else
    extra=(-DTARVIK_VIEWERS=OFF)
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "${extra[@]}"
jobs="${TARVIK_JOBS:-$(nproc)}"
cmake --build "$build_dir" -j "$jobs" "${targets[@]}"
cd "$build_dir"
ctest --output-on-failure -j "$jobs" --timeout 600 "${label[@]}"
