#!/usr/bin/env bash
# The run command: builds the program and its converter, and runs the main job, the
# stochastic fatigue check of the shipped plate example, in line mode in the work
# folder build/example-run (the current folder of the run):
#   1. modelgen converts examples/plate-fatigue/plate6x6.BXF into example.BXN there;
#   2. the command file fatigue.cmd is copied there;
#   3. tarvik starts a new model "example" and reads the command file.
# The work folder then holds example.MOD (the model database), example.JNL (the
# journal), example.LIS (the print file) and example.BXN. Further arguments are passed
# to tarvik. The exit status is tarvik's: 0 when every command was accepted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build -j "$(nproc)" --target tarvik modelgen
work="$root/build/example-run"
mkdir -p "$work"
cd "$work"
"$root/build/tools/modelgen" convert "$root/examples/plate-fatigue/plate6x6.BXF" example.BXN
cp "$root/examples/plate-fatigue/fatigue.cmd" fatigue.cmd
"$root/build/app/tarvik" -L "/PREFIX=$work/" /NAME=example /STATUS=New \
    /COMMAND-FILE=fatigue.cmd "$@"
