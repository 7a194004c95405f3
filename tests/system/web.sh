#!/usr/bin/env bash
# Builds the web edition into build/web/site and makes its browser tests
# ready: the packages, and the pinned npm packages of tests/system/web
# (installed here, outside the tests' network namespace).
#   tests/system/web.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ensure_packages.sh
ensure_packages "${WEB_PACKAGES[@]}"
# Debian's npm, unless the node already installed brings its own.
command -v npm >/dev/null 2>&1 || ensure_packages npm
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web --target site -j "$(build_jobs)"
(cd tests/system/web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
