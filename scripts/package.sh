#!/usr/bin/env bash
# Builds the Debian packages of the game (velmora) and the game service (velmora-server)
# from a release tree of their own and checks them with lintian.
# Usage: scripts/package.sh [OUT_DIR]   (default: build-package/debs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tree="$root/build-package"
out="${1:-$tree/debs}"

bash "$root/scripts/setup.sh"
# Only what goes into the packages: no tests, no benchmarks, no sanitizers. The flags are the
# development tree's (-O2, debug info that CPack strips), so ccache serves most of the build.
bash "$root/scripts/build.sh" "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=OFF \
  -DVELMORA_BUILD_BENCH=OFF -DVELMORA_SANITIZE=OFF -DVELMORA_PREBUILT_RES=
mkdir -p "$out"
rm -f "$out"/velmora_*.deb "$out"/velmora-server_*.deb
cpack -G DEB -B "$out" --config "$tree/CPackConfig.cmake"
rm -rf "$out/_CPack_Packages"

lintian --info "$out"/velmora_*.deb "$out"/velmora-server_*.deb
echo "packages:"
ls -l "$out"/velmora_*.deb "$out"/velmora-server_*.deb
