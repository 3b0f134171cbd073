#!/usr/bin/env bash
# Installs every Debian package Velmora needs to build, play, test and benchmark.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libpng-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libpugixml-dev
  libcairo2-dev libmp3lame-dev libcpp-httplib-dev libmicrohttpd-dev libssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libstb-dev libfreetype-dev
  fonts-wqy-microhei fonts-droid-fallback python3-fonttools
  xvfb ccache
  postgresql postgresql-client libpq-dev
  dpkg-dev fakeroot file lintian desktop-file-utils appstream curl systemd
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # Fresh machines have no package lists yet; refresh them when they are missing or stale.
  if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -E '^(lock|partial|auxfiles)$')" ] \
     || ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi
echo "setup: all packages present"
