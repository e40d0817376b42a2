#!/usr/bin/env bash
# Builds (Release) and runs every benchmark of the project.
source "$(dirname "$0")/common.sh"
ensure_packages
configure_and_build build -DCMAKE_BUILD_TYPE=Release
exec "$ROOT/build/bench/tamro_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
