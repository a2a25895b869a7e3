#!/usr/bin/env bash
# A throwaway PostgreSQL for the tests: `start DIR` makes a cluster in a fresh temporary folder,
# starts it on a free loopback port and writes its connection URI to DIR/uri; `stop DIR` stops
# it and deletes the folder. PostgreSQL refuses to run as root, so as root the cluster belongs
# to the postgres user of the Debian package.
set -euo pipefail
action=$1
state=$2
BIN=${POSTGRES_BIN:-/usr/lib/postgresql/15/bin}
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$action" in
  start)
    [ -x "$BIN/initdb" ] || { echo "no PostgreSQL in $BIN: run scripts/deps.sh" >&2; exit 1; }
    mkdir -p "$state"
    if [ -f "$state/folder" ]; then bash "$0" stop "$state" || true; fi
    folder=$(mktemp -d /tmp/zarvento-pg.XXXXXX)
    echo "$folder" >"$state/folder"
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    printf '%s\n' "$password" >"$folder/password"
    if [ "$(id -u)" = 0 ]; then chown -R postgres "$folder"; fi
    port=$(python3 "$(dirname "$0")/free_port.py")
    as_owner "$BIN/initdb" -D "$folder/data" -U zarvento --pwfile="$folder/password" --auth=scram-sha-256 \
      -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
    # A test database: losing it in a power cut costs nothing, so nothing waits for the disk;
    # PG_DURABLE=1 keeps PostgreSQL's own durable settings, for benchmarks.
    durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    if [ "${PG_DURABLE:-0}" = 1 ]; then durability=""; fi
    as_owner "$BIN/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
      -o "-p $port -k $folder -c listen_addresses=127.0.0.1 $durability -c max_connections=200" \
      start >/dev/null || { cat "$folder/server.log" >&2; exit 1; }
    umask 077
    echo "postgresql://zarvento:$password@127.0.0.1:$port/postgres" >"$state/uri"
    echo "PostgreSQL on 127.0.0.1:$port ($folder)"
    ;;
  stop)
    [ -f "$state/folder" ] || exit 0
    folder=$(cat "$state/folder")
    if [ -d "$folder/data" ]; then as_owner "$BIN/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null || true; fi
    rm -rf "$folder" "$state/folder" "$state/uri"
    ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
