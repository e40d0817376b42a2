#!/usr/bin/env bash
# Builds everything and runs every test: the formatting check, the Release
# build's tests, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Tests that open windows run under Xvfb.
source "$(dirname "$0")/common.sh"
ensure_packages

"$ROOT/scripts/check-format.sh"

run_tests()
{
    local dir="$1"
    (cd "$ROOT/$dir" && xvfb-run -a ctest --output-on-failure --parallel "$JOBS" --timeout 900)
}

echo "== Release build"
configure_and_build build -DCMAKE_BUILD_TYPE=Release
run_tests build

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRO_SANITIZE=ON -DTAMRO_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
