#!/usr/bin/env bash
# A server on an ephemeral port stops by itself once no socket has been connected for its idle
# limit; with --idle-exit 0 it stays until it is told to stop.
set -euo pipefail
BIN=$1
D=$(mktemp -d); trap 'kill "${KEEP:-}" 2>/dev/null || true; rm -rf "$D"' EXIT
"$BIN/zarvento-server" --listen 127.0.0.1:0 --data-dir "$D/a" --idle-exit 1 >"$D/a.out" 2>&1 &
IDLE=$!
"$BIN/zarvento-server" --listen 127.0.0.1:0 --data-dir "$D/b" --idle-exit 0 >"$D/b.out" 2>&1 &
KEEP=$!
# Generous cap so a broken server cannot hang the suite; nothing here measures time.
for _ in $(seq 1 300); do kill -0 "$IDLE" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$IDLE" 2>/dev/null; then echo "the idle server did not stop"; kill "$IDLE"; exit 1; fi
grep -q "idle for 1 s with no socket connected: stopping" "$D/a.out" || { echo "no idle line: $(cat "$D/a.out")"; exit 1; }
kill -0 "$KEEP" 2>/dev/null || { echo "the server with --idle-exit 0 stopped by itself"; exit 1; }
kill "$KEEP"; wait "$KEEP" || true
echo "idle server stopped; the kept one stayed"
