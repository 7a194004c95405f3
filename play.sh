#!/usr/bin/env bash
# Builds VORELLA'S MUSIC FLASHCARDS (installing what the build needs) and runs
# it. Arguments go to the program: ./play.sh --fullscreen T60
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_packages.sh

ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFLASHCARDS_TESTS=OFF -DFLASHCARDS_BENCH=OFF >/dev/null
cmake --build build/play -j "$(build_jobs)" --target flashcards >/dev/null
exec build/play/flashcards "$@"
