#!/usr/bin/env bash
# Builds everything and runs every test: the formatting check, the Release
# build's tests, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the tests that run several threads built
# with ThreadSanitizer. Tests that open windows run under Xvfb.
source "$(dirname "$0")/common.sh"
ensure_packages

"$ROOT/scripts/check-format.sh"

# The X server the tests open their windows on. It must not reset when its
# last client leaves, as Xvfb does by default: a test program that connected
# just then has its connection closed under it, and its next write to the
# server kills it by SIGPIPE before it has printed anything. (The screen is
# xvfb-run's own default, which -s replaces.)
XVFB_RUN=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

run_tests()
{
    local dir="$1"
    (cd "$ROOT/$dir" && "${XVFB_RUN[@]}" ctest --output-on-failure --parallel "$JOBS" --timeout 900)
}

# While one stage's tests run, the next stage builds beside them at the
# lowest priority, on what the tests leave idle (a test waiting for a clock,
# a window or a child process). It runs in a session of its own, so that a
# failing test stops it too; its output is shown once it is done.
export ROOT JOBS
export -f configure_and_build
BEHIND_PID=""
BEHIND_LOG=""
trap 'if [ -n "$BEHIND_PID" ]; then kill -- -"$BEHIND_PID" 2> /dev/null || true; fi' EXIT

build_behind()
{
    local name="$1"
    shift
    BEHIND_LOG="$(mktemp)"
    setsid nice -n 19 bash -c 'set -euo pipefail; "$@"' build-behind "$@" > "$BEHIND_LOG" 2>&1 &
    BEHIND_PID=$!
    echo "== $name (beside the tests; its output follows them)"
}

wait_for_build_behind()
{
    local status=0
    wait "$BEHIND_PID" || status=$?
    BEHIND_PID=""
    cat "$BEHIND_LOG"
    rm -f "$BEHIND_LOG"
    return "$status"
}

echo "== Release build"
configure_and_build build -DCMAKE_BUILD_TYPE=Release

# The sanitizer builds run the plain build's bank and image generators, and
# the AddressSanitizer build its host test program (against its own checked
# plug-ins), rather than compile them (and their JUCE) again.
GENERATORS=("-DTAMRO_BANKGEN=$PLAIN_BANKGEN" "-DTAMRO_SKINGEN=$PLAIN_SKINGEN")
HOST_TESTS="-DTAMRO_HOST_TESTS=$ROOT/build/tests/host/tamro_host_tests_artefacts/Release/tamro_host_tests"

build_behind "AddressSanitizer + UndefinedBehaviorSanitizer build" \
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRO_SANITIZE=ON -DTAMRO_BUILD_BENCH=OFF "${GENERATORS[@]}" "$HOST_TESTS"
echo "== Release tests"
run_tests build
wait_for_build_behind

# tests/CMakeLists.txt lists the test files that run several threads; only
# their program is built here.
build_tsan()
{
    cmake -S "$ROOT" -B "$ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRO_TSAN=ON -DTAMRO_BUILD_BENCH=OFF "$@"
    cmake --build "$ROOT/build-tsan" --parallel "$JOBS" --target tamro_threaded_tests
}
export -f build_tsan
build_behind "ThreadSanitizer build (the tests that run several threads)" build_tsan "${GENERATORS[@]}"
# LeakSanitizer looks for leaks at the end of every test process, and of the
# plain build's host test program that loads the checked plug-ins (jalv, a
# host we do not control, runs without it); what lies in code we do not
# control is listed, with its reason, in scripts/lsan.supp.
echo "== AddressSanitizer + UndefinedBehaviorSanitizer tests"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
wait_for_build_behind

# One program holds them all; its tests run in one shard per core, side by
# side.
echo "== ThreadSanitizer tests"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "${XVFB_RUN[@]}" \
    "$ROOT/scripts/run-shards.sh" "$JOBS" "$ROOT/build-tsan/tests/tamro_threaded_tests" --gtest_brief=1
