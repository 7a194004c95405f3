#!/usr/bin/env bash
# Installs what the build needs, builds everything (program, tests,
# benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The web edition first: ctest runs its browser tests too.
tests/system/web.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLASHCARDS_TESTS=ON -DFLASHCARDS_BENCH=ON \
    -DFLASHCARDS_WEB_SITE="$PWD/build/web/site"
cmake --build build/test -j "$(build_jobs)"
ctest --test-dir build/test --output-on-failure -j "$(build_jobs)"
