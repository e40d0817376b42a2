#!/usr/bin/env bash
# Builds (Release) and runs every benchmark of the project.
source "$(dirname "$0")/common.sh"
ensure_packages
configure_and_build build -DCMAKE_BUILD_TYPE=Release
"$ROOT/build/bench/tamro_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"

# The built VST3 and LV2 loaded by a host of JUCE's own hosting classes, beside
# a do-nothing plug-in of the same shape (five child processes each).
exec "$ROOT/build/tests/host/tamro_host_tests_artefacts/Release/tamro_host_tests" --host-bench --benchmark_report_aggregates_only=true "$@"
