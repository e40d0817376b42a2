#!/usr/bin/env bash
# run-shards.sh <shards> <GoogleTest program> [arguments...]
# Runs the program's tests in that many shards side by side, shows each
# shard's output once it ends, and fails when any shard failed.
set -uo pipefail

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
    wait "${pids[$i]}" || status=1
    echo "-- shard $((i + 1)) of $shards"
    cat "$logs/$i.log"
done
exit "$status"
