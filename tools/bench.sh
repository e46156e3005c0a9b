#!/usr/bin/env bash
# Builds the benchmarks (release) and prints the game's figures under the bot on both renderers,
# each beside its floor or target, all measured in the same run, and the start-up figures again
# on two cores; then the peer scene against its raw-SDL floors on both renderers, on all cores
# and on two. On demand, never in CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${FIELDSHOT_RELEASE_DIR:-$root/build/release}
if [[ -z ${FIELDSHOT_RELEASE_DIR:-} ]]; then cmake --preset release >/dev/null; fi
cmake --build "$build" --target bench_game bench_peer_scene >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
FIELDSHOT_ASSETS="$root/assets" "$build/bench/bench_game"
if (($(nproc) > 2)); then
  echo
  FIELDSHOT_ASSETS="$root/assets" taskset -c 0,1 "$build/bench/bench_game" --start
fi
echo
"$build/bench/bench_peer_scene"
if (($(nproc) > 2)); then
  echo
  taskset -c 0,1 "$build/bench/bench_peer_scene"
fi
