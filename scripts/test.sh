#!/usr/bin/env bash
# What CI runs: install the packages, configure, build, run every test; then the same tests once more
# in the sanitizer build (address and undefined behaviour, leaks at exit), where a report fails a test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in default sanitize; do
  # On, whatever a build of the programs alone left in the cache.
  cmake --preset "$preset" -DBUILD_TESTING=ON >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset" -j"$(nproc)"
done
