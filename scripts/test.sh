#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DTARVO_WERROR=ON
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
# The threaded engine and task tests again, built with ThreadSanitizer.
bash "$root/scripts/tsan.sh" --threaded "$root/build-tsan"
