#!/usr/bin/env bash
# The CPU the windowed client takes while it rests on the menu: the client signs in to a local
# server under a virtual display (Xvfb) with SDL's software renderer, waits on the menu, and its
# user + system time over a quiet stretch is read from /proc/PID/stat. Run once drawing every
# frame (ZARVENTO_REDRAW_ALWAYS=1, the window as it was before it skipped unchanged frames) and
# once as it is (drawing only frames that changed).
#   bash bench/idle_menu_cpu.sh                  the binaries of build/bin
#   BIN=build-bench/bin SECONDS_MEASURED=30 bash bench/idle_menu_cpu.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build/bin}
MEASURED=${SECONDS_MEASURED:-20}
WIDTH=${ZARVENTO_WINDOW_WIDTH:-540}
command -v xvfb-run >/dev/null || { echo "idle_menu_cpu: xvfb-run is not installed" >&2; exit 2; }
KEY=0123456789abcdef0123456789abcdef
work=$(mktemp -d)
server_pid=
client_pid=
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] && { echo "idle_menu_cpu: kept $work" >&2; return; }
  rm -rf "$work"
}
trap cleanup EXIT

"$BIN/zarvento-server" --listen 127.0.0.1:0 --data-dir "$work/server" --server-key "$KEY" >"$work/server.out" 2>&1 &
server_pid=$!
port=
for _ in $(seq 1 200); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.out" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "idle_menu_cpu: the server named no port" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# run LABEL [ENV=VALUE...]: prints the label, the CPU share over the measured stretch and the frames.
run() {
  local label=$1; shift
  local dir="$work/$label"
  mkdir -p "$dir"
  printf 'waitfor 120 Intro hidden\nwait %s\nquit\n' $((MEASURED + 20)) >"$dir/script.txt"
  env "$@" SDL_RENDER_DRIVER=software ZARVENTO_WINDOW_WIDTH="$WIDTH" \
    xvfb-run -a -s "-screen 0 $((WIDTH + 200))x$((WIDTH * 16 / 9 + 100))x24" "$BIN/zarvento" \
    --server "http://127.0.0.1:$port" --server-key "$KEY" --data-dir "$dir/client" --script "$dir/script.txt" \
    >"$dir/out" 2>"$dir/err" &
  local runner=$!
  client_pid=
  for _ in $(seq 1 100); do
    # The client itself, not xvfb-run's shell that started it: the process named zarvento whose
    # arguments name this run's data folder.
    for p in $(pgrep -x zarvento || true); do
      tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q -- "--data-dir $dir/client" && client_pid=$p
    done
    [ -n "$client_pid" ] && break
    sleep 0.1
  done
  [ -n "$client_pid" ] || { echo "idle_menu_cpu: the client did not start" >&2; exit 1; }
  sleep 12  # signed in, the intro gone and the menu's carousel settled
  local t0 w0 t1 w1
  t0=$(ticks "$client_pid"); w0=$(date +%s.%N)
  sleep "$MEASURED"
  t1=$(ticks "$client_pid"); w1=$(date +%s.%N)
  kill "$client_pid" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  client_pid=
  awk -v a="$t0" -v b="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" -v l="$label" \
    'BEGIN { printf "%-14s %6.1f %% of one core over %.1f s (%d ticks)\n", l, (b - a) / hz / (w1 - w0) * 100, w1 - w0, b - a }'
}

echo "idle menu, ${WIDTH}x$((WIDTH * 16 / 9)) window, software renderer, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
run every-frame ZARVENTO_REDRAW_ALWAYS=1
run changed-only ZARVENTO_REDRAW_ALWAYS=0
