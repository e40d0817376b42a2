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

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRO_SANITIZE=ON -DTAMRO_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan

echo "== ThreadSanitizer build (the tests that run several threads)"
THREADED_TESTS=(ModelThreadsTest RecordBankTest ChannelControllersTest EngineQueuesStressTest InputMuteTest
                FIFO_ClassTest MidiInputTest ReceiveRunTest PlugBankTest VanticAudioProcessorRoadsTest
                ProcessBlockSoakTest JuceMidiBackendTest ProcessBlockTest AudioThreadAutomationTest
                ProgramSelectHoldTest ProcessorLifetimeTest)
cmake -S "$ROOT" -B "$ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRO_TSAN=ON -DTAMRO_BUILD_BENCH=OFF
cmake --build "$ROOT/build-tsan" --parallel "$JOBS" --target "${THREADED_TESTS[@]}"
# Only these executables are built here, so they run directly rather than
# through ctest.
for t in "${THREADED_TESTS[@]}"; do
    echo "-- $t"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" xvfb-run -a "$ROOT/build-tsan/tests/$t" --gtest_brief=1
done
