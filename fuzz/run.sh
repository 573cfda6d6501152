#!/usr/bin/env bash
# Builds the reader fuzzer (clang, libFuzzer, ASan, UBSan), makes its seed corpus with
# the writers and runs it for FUZZ_SECONDS (default 60). Exits non-zero on a finding;
# the input that caused it is left in $BUILD/artifacts. Inputs may be as large as the
# largest seed (a file of 99 deviation tests, about 210 KB) and a little more. JOBS caps
# the build's parallel jobs (default: every core).
#
# The time-out catches inputs that make a reader or a drawing run away, which would
# take far longer than any real file. It leaves a wide margin over the slowest seed,
# that file of 99 deviation tests: its first run, cold, takes some 3 s under the
# sanitizers with two cores that other work keeps busy (some 1 s when they are free),
# so a CI machine several times slower still stays well inside 30 s.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_TO_RUN=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-$(nproc)}
CXX_CLANG=$(command -v clang++ || command -v clang++-14)

cmake -S fuzz -B "$BUILD" -DCMAKE_CXX_COMPILER="$CXX_CLANG" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$JOBS"

rm -rf "$BUILD/seeds" "$BUILD/corpus"
mkdir -p "$BUILD/artifacts" "$BUILD/corpus"
"$BUILD/make_seeds" "$BUILD/seeds"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "fuzzing the file readers for ${SECONDS_TO_RUN} s (log: $BUILD/fuzz.log)"
if ! "$BUILD/readers_fuzzer" -max_total_time="$SECONDS_TO_RUN" -max_len=262144 -len_control=0 -timeout=30 \
     -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix="$BUILD/artifacts/" "$BUILD/corpus" "$BUILD/seeds" >"$BUILD/fuzz.log" 2>&1; then
  tail -n 60 "$BUILD/fuzz.log"
  echo "fuzzing found a fault; the input is in $BUILD/artifacts/" >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/fuzz.log")
large=$(sed -n 's/^inputs drawn with more than 20 tests: *//p' "$BUILD/fuzz.log")
echo "fuzzing: ${runs:-?} inputs in ${SECONDS_TO_RUN} s (${large:-?} loaded and drawn with more than 20 tests), no finding"
