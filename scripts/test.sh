#!/usr/bin/env bash
# Builds everything and runs every test: the formatting check, the Release
# build's tests, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the tests that run several threads built
# with ThreadSanitizer. Tests that open windows run under Xvfb.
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

# The sanitizer builds run the plain build's image generator, and the
# AddressSanitizer build its host test program (against its own checked
# plug-ins), rather than compile their JUCE again.
SKINGEN="-DTAMRO_SKINGEN=$ROOT/build/tools/tamro_skingen_artefacts/Release/tamro_skingen"
HOST_TESTS="-DTAMRO_HOST_TESTS=$ROOT/build/tests/host/tamro_host_tests_artefacts/Release/tamro_host_tests"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRO_SANITIZE=ON -DTAMRO_BUILD_BENCH=OFF "$SKINGEN" "$HOST_TESTS"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan

echo "== ThreadSanitizer build (the tests that run several threads)"
# tests/CMakeLists.txt lists the test files that run several threads; only
# their program is built here, so it runs directly rather than through ctest.
cmake -S "$ROOT" -B "$ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRO_TSAN=ON -DTAMRO_BUILD_BENCH=OFF "$SKINGEN"
cmake --build "$ROOT/build-tsan" --parallel "$JOBS" --target tamro_threaded_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" xvfb-run -a "$ROOT/build-tsan/tests/tamro_threaded_tests" --gtest_brief=1
