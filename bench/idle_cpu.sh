#!/usr/bin/env bash
# Builds the release preset, writes the demo installation, starts the demo server and the program
# logged in to the demo world under the headless display, and prints the CPU the program takes over
# ten seconds of standing still beside the goal.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release > /dev/null
cmake --build --preset release --target qx-mkdemo qx-testserver qx_idle_bench
demo="$(mktemp -d)"
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$demo"
}
trap cleanup EXIT
password="$(build/release/qx-mkdemo "$demo" | sed -n 's/^demo account: .*, password: //p')"
port="${QX_IDLE_PORT:-17775}"
build/release/qx-testserver "$demo" --login-port "$port" --game-port "$((port + 1))" \
    > "$demo/qx-testserver.log" 2>&1 &
server_pid=$!
sleep 1
printf '%s\n' "$password" | SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    build/release/bench/qx_idle_bench "$demo" "$port" "${1:-10}"
