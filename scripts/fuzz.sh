#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz) and runs each from its seeds.
#
#   scripts/fuzz.sh [seconds per target] [target...]
#
# With no targets it runs them all, one after another. A finding stops the
# target and leaves its input in build-fuzz/findings/<target>/; replay it
# with build-fuzz/fuzz/tamro_fuzz_replay <target> --files <input> in any
# build, and add it to the target's seeds once mended. The corpus grows in
# build-fuzz/corpus/<target>/ from run to run.
source "$(dirname "$0")/common.sh"
ensure_packages
ensure_packages "$ROOT/scripts/fuzz-packages.txt"

SECONDS_EACH="${1:-300}"
shift || true

BUILD="$ROOT/build-fuzz"
# The generators run at build time; instrumented ones would only be slower.
GENERATORS=""
if [ -x "$PLAIN_SKINGEN" ]; then
    GENERATORS="-DTAMRO_SKINGEN=$PLAIN_SKINGEN"
fi
if [ -x "$PLAIN_BANKGEN" ]; then
    GENERATORS="$GENERATORS -DTAMRO_BANKGEN=$PLAIN_BANKGEN"
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTAMRO_SANITIZE=ON -DTAMRO_FUZZ=ON -DTAMRO_BUILD_TESTS=OFF -DTAMRO_BUILD_BENCH=OFF $GENERATORS
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
    cmake --build "$BUILD" --parallel "$JOBS" --target tamro_fuzz_replay
    mapfile -t TARGETS < <("$BUILD/fuzz/tamro_fuzz_replay" --list)
fi
cmake --build "$BUILD" --parallel "$JOBS" --target tamro_fuzz_replay "${TARGETS[@]/#/tamro_fuzz_}"

rm -rf "$BUILD/seeds"
"$BUILD/fuzz/tamro_fuzz_replay" --write-seeds "$BUILD/seeds"

# A leak is a finding too; scripts/lsan.supp lists, with reasons, what lies in
# code we do not control.
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${TARGETS[@]}"; do
    mkdir -p "$BUILD/corpus/$target" "$BUILD/findings/$target"
    echo "== $target (${SECONDS_EACH} s)"
    "$BUILD/fuzz/tamro_fuzz_$target" "$BUILD/corpus/$target" "$BUILD/seeds/$target" \
        -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$BUILD/findings/$target/" -print_final_stats=1
done
