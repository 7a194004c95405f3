#!/usr/bin/env bash
# Installs what the build needs, builds everything (program, tests,
# benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLASHCARDS_TESTS=ON -DFLASHCARDS_BENCH=ON
cmake --build build/test -j "$(build_jobs)"
ctest --test-dir build/test --output-on-failure -j "$(build_jobs)"
