#!/usr/bin/env bash
# run-shards.sh <shards> <GoogleTest program> [arguments...]
# Runs the program's tests in that many shards side by side, shows each
# shard's output once it ends, and fails when any shard failed. A shard whose
# every test skipped ends with 77 (TAMRO_SKIPPED_EXIT_CODE in
# tests/CMakeLists.txt, as the test programs' main gives it), which is no
# failure: a shard may hold only tests that skip on this machine.
set -uo pipefail

skipped=77

shards="$1"
shift
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

pids=()
for ((i = 0; i < shards; ++i)); do
    GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" "$@" > "$logs/$i.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}"
    code=$?
    [ "$code" -eq 0 ] || [ "$code" -eq "$skipped" ] || status=1
    echo "-- shard $((i + 1)) of $shards"
    cat "$logs/$i.log"
done
exit "$status"
