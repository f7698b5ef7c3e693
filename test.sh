#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, starts the services the tests talk to, runs every test and stops
# the services again.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup

BUILD="${ZV_TEST_BUILD:-build/test}"
# ZV_TEST_TSAN=1: ThreadSanitizer instead, for the server and what it builds on.
SANITIZERS=(-DZV_SANITIZE=ON)
[ -n "${ZV_TEST_TSAN:-}" ] && SANITIZERS=(-DZV_SANITIZE=OFF -DZV_TSAN=ON -DZV_CLIENT=OFF)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${SANITIZERS[@]}" -DZV_WERROR=ON -DZV_SHARED_LIBS=ON >/dev/null
cmake --build "$BUILD"

source tools/services.sh
services_start

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# Qt keeps a few process-wide allocations until exit; leak reports would only be noise.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Live tests start the server from a test with threads; Qt's own locking is invisible to the
# sanitizer (see tools/tsan.supp).
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$PWD/tools/tsan.supp"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
