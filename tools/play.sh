#!/usr/bin/env bash
# Builds the release preset and starts the game; arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target fieldshot
exec "$root/build/release/app/fieldshot" "$@"
