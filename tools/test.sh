#!/usr/bin/env bash
# Builds the release and the sanitizer presets and runs every test in both, in order and then
# shuffled. The shuffled pass prints its seed first; FIELDSHOT_TEST_SEED=N replays that order.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cd "$root"
echo "== layers"
python3 tools/check_layers.py
jobs=$(nproc)
seed=${FIELDSHOT_TEST_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}
for preset in release asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  echo "== $preset shuffled, seed $seed"
  # The layering check's own tests are not test programs: nothing of theirs shuffles.
  GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed ctest --preset "$preset" -j "$jobs" -E '^tools_'
done
