#!/usr/bin/env bash
# The soak run: the bot plays ROUNDS rounds (default 1000) in the sanitizer build, which must
# end without an error report, and in the release build, whose resident memory after round
# 100 (in a run under 200 rounds, its halfway round) and after the last round must differ by
# under 5 %. On demand, never in CI.
#   tools/soak.sh [ROUNDS]
# FIELDSHOT_ASAN_DIR and FIELDSHOT_RELEASE_DIR name other build folders than the presets'.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-1000}
early=$(( rounds < 200 ? (rounds + 1) / 2 : 100 ))
asan_dir=${FIELDSHOT_ASAN_DIR:-$root/build/asan-soak}
release_dir=${FIELDSHOT_RELEASE_DIR:-$root/build/release}
cd "$root"
if [[ -z ${FIELDSHOT_ASAN_DIR:-} ]]; then cmake --preset asan-soak -DFIELDSHOT_TESTS=OFF >/dev/null; fi
if [[ -z ${FIELDSHOT_RELEASE_DIR:-} ]]; then cmake --preset release >/dev/null; fi
cmake --build "$asan_dir" --target fieldshot
cmake --build "$release_dir" --target fieldshot

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
play() {  # play BUILD_DIR NAME: the bot's run, its output in $work/NAME.log
  "$1/app/fieldshot" --headless --bot --rounds "$rounds" --fixed-dt 0.02 --seed 1 --offline \
    --size 96x54 --clock 2026-06-01T12:00 --data-dir "$work/$2" >"$work/$2.log" 2>&1
}

status=0
echo "== sanitizer build: $rounds rounds"
start=$SECONDS
# The system's video libraries leave allocations the leak checker cannot attribute.
if ! ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  play "$asan_dir" asan || grep -qE "AddressSanitizer|runtime error:" "$work/asan.log"; then
  grep -E -A20 "AddressSanitizer|runtime error:" "$work/asan.log" | head -40 || tail -20 "$work/asan.log"
  echo "sanitizer run: FAILED"
  status=1
else
  echo "sanitizer run: no error report ($(grep -c "^bot: round" "$work/asan.log") rounds, $((SECONDS - start)) s)"
fi

echo "== release build: $rounds rounds"
start=$SECONDS
play "$release_dir" release || { tail -20 "$work/release.log"; echo "release run: FAILED"; exit 1; }
kb() { sed -n "s/^bot: round $1 finished.*resident memory \([0-9]*\) kB.*/\1/p" "$work/release.log"; }
first=$(kb "$early")
last=$(kb "$rounds")
grep "^bot: round $rounds finished" "$work/release.log"
awk -v a="$first" -v b="$last" -v r1="$early" -v r2="$rounds" 'BEGIN {
  d = (b - a) / a * 100
  printf "resident memory: %d kB after round %d, %d kB after round %d: %+.2f %% %s\n", a, r1, b, r2, d, (d < 5 && d > -5) ? "ok" : "OVER"
  exit !(d < 5 && d > -5)
}' || status=1
echo "release run: $((SECONDS - start)) s"
exit $status
