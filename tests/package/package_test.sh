#!/usr/bin/env bash
# The Debian packages as a user and an operator get them: built from this tree by CPack,
# unpacked with dpkg -x into a scratch root, and run from there with nothing of the build
# folder in reach. Usage: package_test.sh BUILD_DIR STEP, where STEP is
#   build    make both packages and unpack them (the other steps need it first)
#   game     the unpacked game plays a script headless and draws what the build's game draws
#   server   the unpacked service starts from its shipped config, answers, stops on SIGTERM
#   lint     lintian, desktop-file-validate and appstreamcli find no errors
#   unit     systemd-analyze verifies the service unit and rates its hardening
set -euo pipefail

build="$(cd "$1" && pwd)"
step="$2"
work="$build/package_test"
debs="$work/debs"
root="$work/root"
skip=77  # CTest's SKIP_RETURN_CODE for a tool this machine lacks

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null 2>&1 || { echo "SKIP: $1 is not installed (scripts/setup.sh installs it)"; exit $skip; }; }

case "$step" in
build)
  need cpack; need dpkg-deb; need dpkg-shlibdeps
  rm -rf "$work"
  mkdir -p "$debs" "$root"
  cpack -G DEB -B "$debs" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack could not make the packages"; }
  for name in velmora velmora-server; do
    deb=("$debs"/${name}_*.deb)
    [ -f "${deb[0]}" ] || fail "no $name package in $debs"
    dpkg-deb -x "${deb[0]}" "$root"
    dpkg-deb -c "${deb[0]}" > "$work/$name.files"
    dpkg-deb -f "${deb[0]}" > "$work/$name.control"
  done
  # The library dependencies are dpkg-shlibdeps' answer for what was really linked.
  grep -q '^Depends:.*libsdl2-2.0-0' "$work/velmora.control" || fail "velmora does not depend on SDL2"
  grep -q '^Depends:.*fonts-wqy-microhei' "$work/velmora.control" || fail "velmora does not depend on the system font"
  # Opened at run time, so no library scan finds them: without them no request and no sound.
  grep -q '^Depends:.*libcurl4' "$work/velmora.control" || fail "velmora does not depend on libcurl"
  grep -q '^Depends:.*libsdl2-mixer-2.0-0' "$work/velmora.control" || fail "velmora does not depend on SDL_mixer"
  grep -q '^Depends:.*libsdl2-ttf-2.0-0' "$work/velmora.control" || fail "velmora does not depend on SDL_ttf"
  grep -q '^Depends:.*libmicrohttpd12' "$work/velmora.control" || fail "velmora does not depend on libmicrohttpd"
  grep -q '^Depends:.*libmicrohttpd12' "$work/velmora-server.control" || fail "velmora-server does not depend on libmicrohttpd"
  grep -q '^Depends:.*libsqlite3-0' "$work/velmora-server.control" || fail "velmora-server does not depend on SQLite"
  if grep -q '^Depends:.*libsdl2' "$work/velmora-server.control"; then fail "velmora-server depends on SDL2"; fi
  # dpkg keeps an operator's edits of the config file across upgrades only if it is a conffile.
  dpkg-deb --info "$debs"/velmora-server_*.deb conffiles | grep -q -x '/etc/velmora/velmora-server.conf' \
    || fail "the service's config file is not a conffile"
  echo "packages: $(cd "$debs" && ls ./*.deb | tr '\n' ' ')"
  ;;

game)
  game="$root/usr/games/velmora"
  [ -x "$game" ] || fail "the package has no /usr/games/velmora"
  # Nothing of the build folder is compiled in: the game finds its files from its own place.
  if grep -a -q -F "$build" "$game"; then fail "the packaged game names the build folder $build"; fi
  [ -f "$root/usr/share/velmora/fonts/NormalFont.ttf" ] || fail "the fonts are not packaged"
  [ -f "$root/usr/share/velmora/fonts/wqy-microhei-copyright.txt" ] || fail "the font's licence is not packaged"
  version="$(env -i "$game" --version)"
  [[ "$version" =~ ^velmora\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "velmora --version said '$version'"

  run="$work/game"
  rm -rf "$run" && mkdir -p "$run/home"
  cat > "$run/guide.txt" <<'STEPS'
1.0  screenshot unpacked_guide_page_1
1.2  press enter
1.25 release enter
2.0  screenshot unpacked_guide_page_2
2.2  quit
STEPS
  cat > "$run/battle.txt" <<'STEPS'
3.0  screenshot unpacked_battle
3.2  quit
STEPS
  play() {  # play BINARY NAME SCRIPT [OPTIONS]: in a bare environment, from an empty folder
    local binary="$1" name="$2" script="$3"
    shift 3
    mkdir -p "$run/$name"
    (cd "$run/$name" && env -i HOME="$run/home" PATH=/usr/bin:/bin "$binary" --headless --fixed-dt 0.0166667 \
       --seed 1 --mute --data-dir "$run/$name/data-$script" --script "$run/$script.txt" \
       --screenshot-dir "$run/$name/shots" "$@" > "$run/$name/$script-output.txt" 2>&1) \
      || { cat "$run/$name/$script-output.txt"; fail "$binary ended with an error"; }
  }
  play "$game" unpacked guide
  play "$game" unpacked battle --battle 5 --plane 2 --subweapon 1
  play "$build/velmora" build_tree guide
  # A file the game cannot find or read is a warning in its log.
  for output in "$run"/unpacked/*-output.txt; do
    if grep -E ' (WARN|ERROR) ' "$output"; then fail "the unpacked game missed some of its files ($output)"; fi
  done
  for shot in unpacked_guide_page_1 unpacked_guide_page_2 unpacked_battle; do
    [ -s "$run/unpacked/shots/$shot.png" ] || fail "the unpacked game wrote no $shot.png"
  done
  # The same seed, script and tick give the same guide frames: the installed art is the build's.
  for shot in unpacked_guide_page_1 unpacked_guide_page_2; do
    cmp -s "$run/unpacked/shots/$shot.png" "$run/build_tree/shots/$shot.png" \
      || fail "$shot.png differs from the build tree's game"
  done
  echo "screenshots: $run/unpacked/shots"
  ;;

server)
  need curl
  server="$root/usr/bin/velmora-server"
  config="$root/etc/velmora/velmora-server.conf"
  [ -x "$server" ] || fail "the package has no /usr/bin/velmora-server"
  version="$(env -i "$server" --version)"
  [[ "$version" =~ ^velmora-server\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "velmora-server --version said '$version'"

  run="$work/server"
  rm -rf "$run" && mkdir -p "$run"
  # The shipped config as the unit starts it; flags move the port and the database into reach.
  env -i "$server" --config "$config" --port 0 --db "$run/service.db" > "$run/stdout.txt" 2> "$run/stderr.txt" &
  pid=$!
  trap 'kill -KILL $pid 2>/dev/null || true' EXIT
  url=""
  for _ in $(seq 100); do
    url="$(sed -n 's/^velmora-server listening on \(http:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$run/stdout.txt")"
    [ -n "$url" ] && break
    kill -0 $pid 2>/dev/null || { cat "$run/stderr.txt"; fail "the unpacked service ended at start"; }
    sleep 0.1
  done
  [ -n "$url" ] || fail "the unpacked service named no loopback address"
  answer="$(curl -sS --max-time 5 -d 'ukey=package-test-device' "$url/qeno/game/api/autoLogin")"
  [[ "$answer" =~ \"code\":200 ]] && [[ "$answer" =~ \"token\":\"[0-9a-f]{32}\" ]] \
    || fail "autoLogin answered '$answer'"
  kill -TERM $pid
  status=0
  wait $pid || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || { cat "$run/stderr.txt"; fail "SIGTERM ended the service with status $status"; }
  grep -q 'stopping on signal 15' "$run/stderr.txt" || fail "the service did not log its stop"
  [ -s "$run/service.db" ] || fail "the service kept no database at --db"
  echo "service answered at $url and stopped cleanly"
  ;;

lint)
  need lintian
  # Exit status 1 means tags of error severity, anything else above 0 that lintian failed.
  status=0
  lintian --info "$debs"/*.deb > "$work/lintian.txt" 2>&1 || status=$?
  cat "$work/lintian.txt"
  [ "$status" -ne 1 ] || fail "lintian found errors"
  [ "$status" -eq 0 ] || fail "lintian could not check the packages (status $status)"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "the desktop entry is not valid"
  fi
  if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "the AppStream metadata is not valid"
  fi
  for size in 16 22 24 32 48 64 128 256 512; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png"
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    [[ "$(file -b "$icon")" == *"$size x $size"* ]] || fail "the ${size}x${size} icon is $(file -b "$icon")"
  done
  ;;

unit)
  need systemd-analyze
  unit="$root/usr/lib/systemd/system/velmora-server.service"
  [ -f "$unit" ] || fail "the package has no velmora-server.service"
  grep -q '^ExecStart=/usr/bin/velmora-server --config /etc/velmora/velmora-server.conf$' "$unit" \
    || fail "the unit does not start the packaged service with its packaged config"
  # verify checks that ExecStart's program exists, so the copy it reads points into the
  # unpacked root; the man page of Documentation= is looked up there too.
  check="$work/unit" && rm -rf "$check" && mkdir -p "$check"
  sed "s|^ExecStart=/|ExecStart=$root/|" "$unit" > "$check/velmora-server.service"
  MANPATH="$root/usr/share/man" systemd-analyze verify "$check/velmora-server.service" \
    || fail "systemd-analyze verify rejects the unit"
  # Exposure on systemd's 0-100 scale; the unit is written to stay well under 2.0 of 10.
  systemd-analyze security --offline=yes --threshold=20 "$check/velmora-server.service" > "$check/security.txt" 2>&1 \
    || { cat "$check/security.txt"; fail "the unit's hardening rates worse than 2.0"; }
  tail -1 "$check/security.txt"
  if command -v systemd-sysusers >/dev/null 2>&1; then
    mkdir -p "$check/sysroot/etc"
    systemd-sysusers --root="$check/sysroot" "$root/usr/lib/sysusers.d/velmora-server.conf" \
      || fail "systemd-sysusers rejects the service's user"
    grep -q '^velmora:x:[0-9]*:[0-9]*:Velmora game service:/var/lib/velmora:' "$check/sysroot/etc/passwd" \
      || fail "systemd-sysusers made no velmora user: $(cat "$check/sysroot/etc/passwd")"
  fi
  ;;

*)
  fail "unknown step '$step'"
  ;;
esac
