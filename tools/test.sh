#!/usr/bin/env bash
# Builds the release and the sanitizer presets and runs every test once in each: shuffled in the
# release build, in order in the sanitizer build. The shuffled pass prints its seed first;
# FIELDSHOT_TEST_SEED=N replays that order.
# The sanitizer build goes on beside the release tests at a lower priority: it takes the time
# their programs leave idle (waiting on children, on the disk, on the last long program) without
# slowing them; its output follows theirs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cd "$root"
echo "== layers"
python3 tools/check_layers.py
jobs=$(nproc)
seed=${FIELDSHOT_TEST_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}


echo "== release"
cmake --preset release >/dev/null
cmake --preset asan >/dev/null
cmake --build --preset release -j "$jobs"

mkdir -p build
asan_log=build/asan-build.log
# A process group of its own (set -m), so that a failing release test stops the whole build
# with the script; the same session, so that its low priority counts against the tests.
set -m
nice -n 19 cmake --build --preset asan -j "$jobs" >"$asan_log" 2>&1 &
asan_build=$!
set +m
trap 'kill -- "-$asan_build" 2>/dev/null || true' EXIT
echo "== release shuffled, seed $seed"
GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed ctest --preset release -j "$jobs"

echo "== asan"
status=0
wait "$asan_build" || status=$?
trap - EXIT
cat "$asan_log"
[ "$status" -eq 0 ] || exit "$status"
ctest --preset asan -j "$jobs"
