#!/usr/bin/env bash
# The quality bar, after the ordinary tests: the whole test suite and a soak of
# long random scripts in an AddressSanitizer + UndefinedBehaviorSanitizer build,
# then a bounded run of every fuzz target. Installs what it needs (as root, or
# through sudo). On a 2-core machine it takes about 9 minutes.
#
#   .ci/quality.sh                 everything
#   FUZZ_SECONDS=120 .ci/quality.sh   longer fuzz runs
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" clang-14 libclang-rt-14-dev python3
jobs="$(build_jobs)"
fuzz_seconds="${FUZZ_SECONDS:-20}"

# A sanitizer report ends the process with a failure and says where.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One clang build serves all three: the sanitizers, and the fuzzers' coverage
# hooks in the program's code (they cost the tests little and save a second
# build of everything). Line tables are enough for the reports.
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build (clang, with the fuzz targets)"
# The build is CMakePresets.json's "sanitize".
cmake --preset sanitize
cmake --build build/sanitize -j "$jobs"

echo "== The tests in the sanitizer build"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== Soak of the sanitizer build"
python3 tools/soak.py --binary build/sanitize/flashcards --short --jobs "$jobs"

echo "== Fuzz targets (${fuzz_seconds} s each)"
mkdir -p build/sanitize/artifacts
for target in command_tail script turtle psf record; do
    work="$(mktemp -d)"
    seeds=(fuzz/corpus/"$target")
    if [ "$target" = psf ]; then
        # The console fonts the build reads are good seeds too.
        mkdir -p "$work/fonts"
        for font in /usr/share/consolefonts/{FullGreek,Lat15}-VGA{8,14}.psf.gz; do
            if [ -f "$font" ]; then gzip -dc "$font" >"$work/fonts/$(basename "$font" .gz)"; fi
        done
        seeds+=("$work/fonts")
    fi
    mkdir -p "$work/found"
    echo "-- fuzz_$target"
    status=0
    build/sanitize/"fuzz_$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix=build/sanitize/artifacts/"$target"- \
        "$work/found" "${seeds[@]}" >"$work/log" 2>&1 || status=$?
    grep -E '^(INFO: seed corpus|#[0-9]+ +DONE|stat::number_of_executed_units|stat::new_units_added)' \
        "$work/log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$work/log" >&2
        echo "fuzz_$target found a fault; the input is in build/sanitize/artifacts/" >&2
        rm -rf "$work"
        exit 1
    fi
    rm -rf "$work"
done
echo "== Quality bar passed"
