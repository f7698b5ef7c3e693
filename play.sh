#!/usr/bin/env bash
# Installs what is missing, builds the client (Release) and opens it. Without a server address
# (--servidor=URL or ZV_SERVER=URL), it first starts the local game server and, with the
# placeholder key, the Auth emulator, as ./run.sh does, and points the client at them. When the
# window closes, whatever this script started is stopped.
# Other arguments go to the client, e.g. ./play.sh --ventana=800x450
set -euo pipefail
cd "$(dirname "$0")"
tools/setup

BUILD="${ZV_PLAY_BUILD:-build/release}"
# Configured once: a later build re-runs the configure step by itself when a CMake file changes.
[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target zentavo zentavo-server

SERVER="${ZV_SERVER:-}"
CLIENT_ARGS=()
for arg in "$@"; do
    case "$arg" in
        --servidor=*) SERVER="${arg#--servidor=}" ;;
        *) CLIENT_ARGS+=("$arg") ;;
    esac
done

source tools/services.sh
SERVER_PID=""
stop_started() {
    local status=$?
    set +e
    if [ -n "$SERVER_PID" ]; then
        kill "$SERVER_PID" 2>/dev/null
        wait "$SERVER_PID" 2>/dev/null
    fi
    services_stop
    return $status
}

if [ -z "$SERVER" ]; then
    SERVICES_DIR="$(mktemp -d /tmp/zentavo-play.XXXXXX)"
    trap stop_started EXIT
    KEY="$(python3 -c 'import json;print(json.load(open("config/firebase.json")).get("api_key",""))')"
    # A key given by the environment wins over the packaged one.
    [ -n "${ZENTAVO_FIREBASE_API_KEY:-}" ] && KEY="$ZENTAVO_FIREBASE_API_KEY"
    if [ -z "${FIREBASE_AUTH_EMULATOR_HOST:-}" ] && [ "$KEY" = "zentavo-emulator-placeholder" ]; then
        auth_emulator_start "${ZV_AUTH_EMULATOR_PORT:-9099}"
        echo "Auth emulator on $FIREBASE_AUTH_EMULATOR_HOST"
    fi
    PORT="${ZV_PLAY_PORT:-9080}"
    "$BUILD/server/zentavo-server" --puerto="$PORT" >"$SERVICES_DIR/server.log" 2>&1 &
    SERVER_PID=$!
    if ! wait_for_port 127.0.0.1 "$PORT" 30; then
        echo "play: the local server did not start; its log:" >&2
        cat "$SERVICES_DIR/server.log" >&2
        exit 1
    fi
    SERVER="ws://127.0.0.1:$PORT/"
    echo "Local server on $SERVER (log: $SERVICES_DIR/server.log)"
fi

"$BUILD/ui/zentavo" --servidor="$SERVER" "${CLIENT_ARGS[@]}"
