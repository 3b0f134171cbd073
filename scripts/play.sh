#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it with the embedded game service.
# Extra arguments go to the game (for example --windowed or --server URL).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
exec "$root/build/velmora" "$@"
