#!/usr/bin/env bash
# Builds the server in Release, starts the Auth emulator when none is configured, and runs the
# load benchmark (baseline relay, Colyseus relay, then the game server). Extra arguments go to
# load.js, e.g. --players 1000,2000,4000 --seconds 30 --match-seconds 420.
set -euo pipefail
cd "$(dirname "$0")/../.."
# From a fresh clone: the Debian and Node packages (the Auth emulator among them) first.
tools/setup
# The Colyseus relay's packages, in the bench's own folder (git ignores it).
if [ ! -d bench/load/colyseus/node_modules/@colyseus/core ]; then
    npm install --prefix bench/load/colyseus --no-audit --no-fund --omit=dev >/dev/null
fi
BUILD="${ZV_BENCH_BUILD:-build/bench}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target zentavo-server >/dev/null
if [ -z "${FIREBASE_AUTH_EMULATOR_HOST:-}" ]; then
    source tools/services.sh
    services_start
fi
node bench/load/load.js --server "$BUILD/server/zentavo-server" "$@"
