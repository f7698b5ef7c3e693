# Starts and stops the outside services the tests talk to: the Firebase Auth emulator, a
# throwaway PostgreSQL and the HTTP SQL stand-in in front of it. Source this file, then call
# services_start; services_stop runs on exit. Every address is exported as a setting.
# shellcheck shell=bash

ZV_ROOT="${ZV_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
SERVICES_DIR=""
AUTH_PID=""
STANDIN_PID=""
PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"

wait_for_port() { # host port seconds
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

auth_emulator_start() { # port
    local port="$1" dir="$SERVICES_DIR/auth"
    mkdir -p "$dir"
    printf '{"emulators":{"auth":{"host":"127.0.0.1","port":%s},"ui":{"enabled":false},"singleProjectMode":true}}\n' \
        "$port" >"$dir/firebase.json"
    (cd "$dir" && CI=true exec "$ZV_ROOT/tests/node_modules/.bin/firebase" emulators:start \
        --only auth --project demo-zentavo >"$dir/log" 2>&1) &
    AUTH_PID=$!
    if ! wait_for_port 127.0.0.1 "$port" 60; then
        echo "services: the Auth emulator did not start; its log:" >&2
        cat "$dir/log" >&2
        return 1
    fi
    export FIREBASE_AUTH_EMULATOR_HOST="127.0.0.1:$port"
}

postgres_start() { # port
    local port="$1" dir="$SERVICES_DIR/pg"
    mkdir -p "$dir"
    chown postgres: "$dir" 2>/dev/null || true
    local run=()
    [ "$(id -u)" -eq 0 ] && run=(runuser -u postgres --)
    "${run[@]}" "$PG_BIN/initdb" -D "$dir/data" -U postgres --auth=trust --no-sync -E UTF8 \
        --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
    "${run[@]}" "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/log" -w -o \
        "-k $dir -c listen_addresses=127.0.0.1 -p $port -c fsync=off" start >/dev/null ||
        { cat "$dir/log" >&2; return 1; }
    export ZV_PG_URL="postgres://postgres@127.0.0.1:$port/postgres"
}

postgres_stop() {
    [ -d "$SERVICES_DIR/pg/data" ] || return 0
    local run=()
    [ "$(id -u)" -eq 0 ] && run=(runuser -u postgres --)
    "${run[@]}" "$PG_BIN/pg_ctl" -D "$SERVICES_DIR/pg/data" -m fast -w stop >/dev/null 2>&1 || true
}

standin_start() { # port
    local script="$ZV_ROOT/tests/sql_standin/server.js"
    [ -f "$script" ] || return 0
    node "$script" --port "$1" --pg "$ZV_PG_URL" >"$SERVICES_DIR/standin.log" 2>&1 &
    STANDIN_PID=$!
    wait_for_port 127.0.0.1 "$1" 20 || { cat "$SERVICES_DIR/standin.log" >&2; return 1; }
    export ZENTAVO_SQL_ENDPOINT="http://127.0.0.1:$1/sql"
}

services_stop() {
    # Runs as the EXIT trap of scripts under `set -e`: nothing here may fail the script, and the
    # script's own exit status is kept.
    local status=$?
    set +e
    [ -n "$STANDIN_PID" ] && kill "$STANDIN_PID" 2>/dev/null
    if [ -n "$AUTH_PID" ]; then
        kill -INT "$AUTH_PID" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$AUTH_PID" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$AUTH_PID" 2>/dev/null
        pkill -f "$SERVICES_DIR/auth" 2>/dev/null
    fi
    postgres_stop
    [ -n "$SERVICES_DIR" ] && rm -rf "$SERVICES_DIR"
    AUTH_PID="" STANDIN_PID=""
    return $status
}

services_start() {
    SERVICES_DIR="$(mktemp -d /tmp/zentavo-services.XXXXXX)"
    chmod 755 "$SERVICES_DIR"
    trap services_stop EXIT
    auth_emulator_start "$(free_port)"
    postgres_start "$(free_port)"
    standin_start "$(free_port)"
    export ZV_SERVICES=1
}
