#!/usr/bin/env bash
# Builds the release programs and measures the real program's idle CPU under a virtual X server, on
# the main menu and standing in the demo world, beside a bare window (bench/idle_real_program.py).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release > /dev/null
cmake --build --preset release --target qx qx-mkdemo qx-testserver qx_bare_window
python3 bench/idle_real_program.py build/release/qx build/release/qx-mkdemo build/release/qx-testserver \
    build/release/bench/qx_bare_window "${1:-20}"
