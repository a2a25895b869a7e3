#!/usr/bin/env bash
# A throwaway Redis for the tests: `start DIR` runs redis-server on a free loopback port with
# nothing saved to disk and a fresh password, writes its address (redis://127.0.0.1:PORT) to
# DIR/uri and the password to DIR/password; `stop DIR`
# stops it and deletes its folder.
set -euo pipefail
action=$1
state=$2
case "$action" in
  start)
    command -v redis-server >/dev/null || { echo "no redis-server: run scripts/deps.sh" >&2; exit 1; }
    mkdir -p "$state"
    if [ -f "$state/folder" ]; then bash "$0" stop "$state" || true; fi
    folder=$(mktemp -d /tmp/zarvento-redis.XXXXXX)
    echo "$folder" >"$state/folder"
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    (umask 077; printf '%s\n' "$password" >"$state/password"; printf 'requirepass %s\n' "$password" >"$folder/redis.conf")
    port=$(python3 "$(dirname "$0")/free_port.py")
    redis-server "$folder/redis.conf" --bind 127.0.0.1 --port "$port" --dir "$folder" --save '' --appendonly no --databases 64 \
      --daemonize yes --pidfile "$folder/redis.pid" --logfile "$folder/redis.log"
    for i in $(seq 1 100); do
      REDISCLI_AUTH=$password redis-cli -p "$port" ping 2>/dev/null | grep -q PONG && break
      sleep 0.1
    done
    REDISCLI_AUTH=$password redis-cli -p "$port" ping | grep -q PONG || { cat "$folder/redis.log" >&2; exit 1; }
    echo "redis://127.0.0.1:$port" >"$state/uri"
    echo "Redis on 127.0.0.1:$port ($folder)"
    ;;
  stop)
    [ -f "$state/folder" ] || exit 0
    folder=$(cat "$state/folder")
    if [ -f "$folder/redis.pid" ]; then
      pid=$(cat "$folder/redis.pid")
      kill "$pid" 2>/dev/null || true
      for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$folder" "$state/folder" "$state/uri" "$state/password"
    ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
