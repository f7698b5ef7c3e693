#!/usr/bin/env bash
# Installs what is missing, builds an optimised game server and starts it on port 9080 with its
# default JSON storage in the per-user data directory. With only the placeholder key of
# config/firebase.json (the key the Auth emulator accepts), the local Auth emulator is started
# beside the server and the server signs players in against it.
# Extra arguments go to the server, e.g. ./run.sh --puerto=9090
set -euo pipefail
cd "$(dirname "$0")"
tools/setup

BUILD="${ZV_RUN_BUILD:-build/release}"
# Configured once: a later build re-runs the configure step by itself when a CMake file changes.
[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target zentavo-server

source tools/services.sh
KEY="$(python3 -c 'import json;print(json.load(open("config/firebase.json")).get("api_key",""))')"
# A key given by the environment or an option wins over the packaged one.
[ -n "${ZENTAVO_FIREBASE_API_KEY:-}" ] && KEY="$ZENTAVO_FIREBASE_API_KEY"
for arg in "$@"; do
    case "$arg" in --clave-firebase=*) KEY="${arg#--clave-firebase=}" ;; esac
done
if [ -z "${FIREBASE_AUTH_EMULATOR_HOST:-}" ] && [ "$KEY" = "zentavo-emulator-placeholder" ]; then
    SERVICES_DIR="$(mktemp -d /tmp/zentavo-run.XXXXXX)"
    trap services_stop EXIT
    auth_emulator_start "${ZV_AUTH_EMULATOR_PORT:-9099}"
    echo "Auth emulator on $FIREBASE_AUTH_EMULATOR_HOST (placeholder key; see README to use a real project)"
fi
"$BUILD/server/zentavo-server" "$@"
