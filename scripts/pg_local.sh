#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for trying velmora-server on PostgreSQL, and
# prints the --db URI to give the servers. It listens on a Unix socket in its own folder
# (and on loopback with --tcp PORT); nothing outside that folder is touched.
#
#   bash scripts/pg_local.sh start [--tcp PORT]   # prints the folder and the URI
#   bash scripts/pg_local.sh stop FOLDER          # stops it and removes the folder
#
# The cluster trusts every connection (no password). Its socket folder is the owner's
# alone, but --tcp opens 127.0.0.1:PORT to every user and program on this machine, each
# of whom may then connect as the superuser: use it only on a machine of your own.
#
#   uri=$(bash scripts/pg_local.sh start | sed -n 's/^uri: //p')
#   build/velmora-server --port 8081 --db "$uri" & build/velmora-server --port 8082 --db "$uri" &
set -euo pipefail

usage() {
  cat <<'TEXT'
usage: bash scripts/pg_local.sh start [--tcp PORT] | stop FOLDER
  start         a throwaway cluster on a Unix socket in its own folder; prints the folder and URI
  --tcp PORT    also listen on 127.0.0.1:PORT. WARNING: the cluster trusts every connection,
                so any user or program on this machine can then connect as the superuser
  stop FOLDER   stops the cluster start made and removes its folder
TEXT
}

bin=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V); do
  [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ] && bin="$candidate"
done
if [ -z "$bin" ]; then
  echo "pg_local: no PostgreSQL server under /usr/lib/postgresql/*/bin; run scripts/setup.sh" >&2
  exit 1
fi

# initdb refuses to run as root; then the cluster belongs to the package's postgres user.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-}" in
  start)
    tcp=""
    if [ "${2:-}" = "--tcp" ]; then
      tcp="${3:?--tcp needs a port}"
      case "$tcp" in *[!0-9]*|"") echo "pg_local: --tcp needs a port number" >&2; exit 2;; esac
    fi
    if [ -n "$tcp" ]; then
      echo "pg_local: warning: 127.0.0.1:$tcp trusts every connection; any local user can connect as the superuser" >&2
    fi
    folder="$(mktemp -d /tmp/velmora-pg-XXXXXX)"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
    as_owner "$bin/initdb" -D "$folder/data" -U postgres -A trust -E UTF8 --no-locale >"$folder/initdb.log" 2>&1 \
      || { cat "$folder/initdb.log" >&2; exit 1; }
    listen="''"
    port=5432
    if [ -n "$tcp" ]; then listen=127.0.0.1; port="$tcp"; fi
    as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
      -o "-c listen_addresses=$listen -k $folder -p $port -c max_connections=200" start >/dev/null \
      || { cat "$folder/server.log" >&2; exit 1; }
    as_owner "$bin/psql" -h "$folder" -p "$port" -U postgres -q -c "CREATE DATABASE velmora" postgres
    echo "folder: $folder"
    echo "uri: postgresql:///velmora?host=$folder&port=$port&user=postgres"
    if [ -n "$tcp" ]; then echo "tcp uri: postgresql://postgres@127.0.0.1:$port/velmora"; fi
    echo "stop: bash scripts/pg_local.sh stop $folder"
    ;;
  stop)
    folder="${2:?stop needs the folder start printed}"
    case "$folder" in /tmp/velmora-pg-*) ;; *) echo "pg_local: $folder is not a folder this script made" >&2; exit 2;; esac
    [ -d "$folder/data" ] && as_owner "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null || true
    rm -rf "$folder"
    echo "stopped and removed $folder"
    ;;
  -h|--help|help)
    usage
    ;;
  *)
    usage >&2
    exit 2
    ;;
esac
