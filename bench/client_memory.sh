#!/usr/bin/env bash
# The resident memory of a headless client that plays one bot match against a local server:
# the peak (VmHWM) and the resident size (VmRSS) when its match line prints, sampled from
# /proc/PID/status. Goal: under 50 MB.
#   bash bench/client_memory.sh            the Release binaries of build-bench/ (bench/run.sh builds them)
#   BIN=build/bin bash bench/client_memory.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build-bench/bin}
GOAL_KB=$((50 * 1024))

for b in zarvento zarvento-server; do
  [ -x "$BIN/$b" ] || { echo "client_memory: $BIN/$b is missing (run bash bench/run.sh first)" >&2; exit 2; }
done
help=$("$BIN/zarvento" --help || true)
if [[ "$help" != *--autoplay* ]]; then
  echo "client_memory: this client has no --autoplay; nothing measured" >&2
  exit 2
fi

work=$(mktemp -d)
server_pid=
client_pid=
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$BIN/zarvento-server" --listen 127.0.0.1:0 --data-dir "$work/server" --bot-wait 1 --bot-delay 0.05 \
  >"$work/server.out" 2>&1 &
server_pid=$!
port=
for _ in $(seq 1 200); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.out" | head -n 1)
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || { echo "client_memory: the server did not start" >&2; cat "$work/server.out" >&2; exit 1; }

"$BIN/zarvento" --headless --autoplay --matches 1 --points 21 --time-scale 10 \
  --server "http://127.0.0.1:$port" --data-dir "$work/client" >"$work/client.out" 2>&1 &
client_pid=$!

# kB values of VmHWM, VmRSS, RssAnon and RssFile, or nothing once the process is gone.
# Bash alone, no process started, so a sample right after the line still finds the client.
read_status() {
  local key value rest h= r= a= f=
  { while read -r key value rest; do
      case $key in VmHWM:) h=$value ;; VmRSS:) r=$value ;; RssAnon:) a=$value ;; RssFile:) f=$value ;; esac
    done <"/proc/$client_pid/status"; } 2>/dev/null || true
  [ -n "$h" ] && echo "$h $r $a $f"
  return 0
}

hwm=0 rss=0 anon=0 file=0 samples=0 line=
deadline=$((SECONDS + 600))
while :; do
  sample=$(read_status)
  if [ -n "$sample" ]; then
    read -r hwm rss anon file <<<"$sample"
    samples=$((samples + 1))
  fi
  line=$(grep -m 1 '^match ' "$work/client.out" || true)
  [ -n "$line" ] && break
  kill -0 "$client_pid" 2>/dev/null || break
  [ $SECONDS -lt $deadline ] || { echo "client_memory: no match line within 600 s" >&2; exit 1; }
  sleep 0.02
done
# One more sample once the line is out, while the client may still be running.
sample=$(read_status)
when="the last sample before the client exited"
if [ -n "$sample" ]; then
  read -r hwm rss anon file <<<"$sample"
  samples=$((samples + 1))
  when="sampled after the line printed"
fi

set +e
wait "$client_pid"
code=$?
set -e
client_pid=
if [ -z "$line" ] || [ "$code" -ne 0 ]; then
  echo "client_memory: the client exited $code without a whole match" >&2
  tail -n 20 "$work/client.out" >&2
  exit 1
fi

mb() { awk -v kb="$1" 'BEGIN {printf "%.1f MB", kb / 1024}'; }
echo "$line"
echo "samples: $samples"
echo "peak resident (VmHWM): $(mb "$hwm")"
echo "resident after the match (VmRSS, $when): $(mb "$rss")"
echo "  of which anonymous (RssAnon): $(mb "$anon"), mapped files (RssFile): $(mb "$file")"
if [ "$hwm" -lt "$GOAL_KB" ]; then echo "goal under 50 MB: met"; else echo "goal under 50 MB: missed"; fi
