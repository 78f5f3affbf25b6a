#!/usr/bin/env bash
# Builds the engine and task tests with ThreadSanitizer (clang) and runs them; any report fails.
# Usage: scripts/tsan.sh [--threaded] [BUILD_DIR]
#   --threaded  only the tests that start engine, import or delivery threads (what CI runs)
# The FFmpeg libraries are not instrumented: scripts/tsan.supp silences races inside them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
threaded=0
if [ "${1:-}" = "--threaded" ]; then threaded=1; shift; fi
build="${1:-$root/build-tsan}"

# test program and gtest filter
if [ "$threaded" = 1 ]; then
  tests=(
    "EngineEncoderThreadsTest:*"
    "EngineEncoderTest:*"
    "EngineStreamEncoderTest:*"
    "EngineStreamDecoderTest:*"
    "EngineLogTest:*"
    "tarvo_tasks_control_tests:TaskControlTest.*:ImportTest.*"
  )
else
  mapfile -t names < <(sed -n 's/^tarvo_add_test(\([A-Za-z_]*\).*/\1/p' \
    "$root"/tests/engine/*.cmake "$root"/tests/tasks/*.cmake)
  tests=("${names[@]/%/:*}")
fi
targets=("${tests[@]%%:*}")

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARVO_SANITIZE_THREAD=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp halt_on_error=1 second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
failed=()
for test in "${tests[@]}"; do
  name="${test%%:*}"
  program="$(find "$build/tests" -type f -name "$name" -perm -u+x | head -n 1)"
  echo "tsan: $name"
  timeout 900 "$program" --gtest_filter="${test#*:}" --gtest_brief=1 || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "tsan: failed: ${failed[*]}" >&2
  exit 1
fi
echo "tsan: no report"
