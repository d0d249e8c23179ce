#!/usr/bin/env bash
# Fuzzes one reader of outside input for longer than CI does:
#   scripts/fuzz.sh NAME SECONDS [extra libFuzzer options]
#   scripts/fuzz.sh --replay     builds every harness and replays, once each, the
#                                committed corpora and regression inputs (CI)
# NAME is a harness of fuzz/ (edits, bxf, bxu, bxn, mod, linemode, definition, ...).
# Builds the harnesses with clang in build-fuzz/, starts from the committed corpus
# fuzz/corpus/NAME and keeps what the run finds in build-fuzz/work/NAME (new inputs)
# and build-fuzz/findings/NAME (crashes, hangs, out-of-memory), so the committed
# corpus changes only by hand. Memory is limited to 2 GB and each file the harness
# writes to 512 MB (a larger one kills the run and counts as a finding).
set -euo pipefail
# The linear-algebra library would start a pool of threads per harness that spin
# beside the one fuzzing thread.
export OPENBLAS_NUM_THREADS=1
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
if [[ "${1:-}" == "--replay" ]]; then
    cmake --build build-fuzz -j "${TARVIK_JOBS:-4}"
    ulimit -f $((512 * 1024))
    exec ctest --test-dir build-fuzz --output-on-failure -j "${TARVIK_JOBS:-4}" --timeout 600
fi
name="${1:?usage: scripts/fuzz.sh NAME SECONDS | --replay}"
seconds="${2:?usage: scripts/fuzz.sh NAME SECONDS | --replay}"
shift 2
cmake --build build-fuzz -j "${TARVIK_JOBS:-4}" --target "${name}_fuzzer"
work="build-fuzz/work/$name"
findings="build-fuzz/findings/$name"
mkdir -p "$work" "$findings" "build-fuzz/run/$name"
harness="$root/build-fuzz/${name}_fuzzer"
cd "build-fuzz/run/$name"
ulimit -f $((512 * 1024))
exec "$harness" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$root/$findings/" "$@" "$root/$work" "$root/fuzz/corpus/$name"
