#!/usr/bin/env bash
# The run command: builds the program and runs it in line mode on the shipped example.
# The start dialog is answered from the command line (a new journal FIRST-RUN.JNL in
# build/example-run), and FORCED-EXIT ends the run after the command file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build -j "$(nproc)" --target tarvik
work="$root/build/example-run"
mkdir -p "$work"
cd "$work"
"$root/build/app/tarvik" -L "/PREFIX=$work/" /NAME=FIRST-RUN /STATUS=NEW \
    "/COMMAND-FILE=$root/examples/first-run.jnl" /FORCED-EXIT=ON "$@"
