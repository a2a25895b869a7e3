#!/usr/bin/env bash
# How long the windowed client takes from its process start to the menu signed in: the client is
# started under a virtual display (Xvfb, software renderer, SDL's dummy sound output so that the
# sound clips are made as on a machine with sound) against a local server that is already up, and
# the time is taken when its log gains the player's record ("User Data:"), the line written when
# the login's answer fills the menu. RUNS runs; prints each and the median.
#   bash bench/start_to_menu.sh                       build/bin/zarvento
#   CLIENT=/path/to/zarvento RUNS=9 bash bench/start_to_menu.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build/bin}
CLIENT=${CLIENT:-$BIN/zarvento}
RUNS=${RUNS:-7}
command -v xvfb-run >/dev/null || { echo "start_to_menu: xvfb-run is not installed" >&2; exit 2; }
KEY=0123456789abcdef0123456789abcdef
work=$(mktemp -d)
server_pid=
xvfb_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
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
[ -n "$port" ] || { echo "start_to_menu: the server named no port" >&2; exit 1; }

# One Xvfb for every run, so that its own start is not counted.
Xvfb -displayfd 3 -screen 0 800x1100x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=:$(head -n 1 "$work/display")
/usr/bin/python3 - "$CLIENT" "$port" "$KEY" "$work" "$RUNS" "$display" <<'PY'
import glob, os, statistics, subprocess, sys, time
client, port, key, work, runs, display = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), sys.argv[6]
env = dict(os.environ, DISPLAY=display, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
times = []
for i in range(runs):
    data = f"{work}/client{i}"
    script = f"{work}/script{i}.txt"
    open(script, "w").write("waitfor 60 Intro hidden\nwait 0.5\nquit\n")
    start = time.monotonic()
    p = subprocess.Popen([client, "--server", f"http://127.0.0.1:{port}", "--server-key", key, "--data-dir", data,
                          "--script", script], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = None
    while seen is None and time.monotonic() - start < 30:
        for log in glob.glob(f"{data}/Logs/*.txt"):
            if "User Data:" in open(log, encoding="utf-8", errors="replace").read():
                seen = time.monotonic() - start
        if seen is None: time.sleep(0.002)
    p.wait(timeout=60)
    if seen is None: print(f"run {i + 1}: no sign-in within 30 s"); sys.exit(1)
    times.append(seen * 1000)
    print(f"run {i + 1}: {seen * 1000:.0f} ms")
print(f"median {statistics.median(times):.0f} ms, from {min(times):.0f} to {max(times):.0f} ms ({client})")
PY
