# Helpers of the windowed end-to-end tests (source after common.sh): the client in a real window
# under a virtual display, at the width ZARVENTO_WINDOW_WIDTH (540 unless told, the copies of the
# screenshots then get "-WIDTH" in their names).
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed (scripts/deps.sh installs xvfb)"
/usr/bin/python3 -c "import PIL" 2>/dev/null || fail "python3-pil is not installed (scripts/deps.sh installs it)"
WIDTH=${ZARVENTO_WINDOW_WIDTH:-540}
SUFFIX=""
[ "$WIDTH" = 540 ] || SUFFIX="-$WIDTH"
SCREEN="$((WIDTH + 200))x$((WIDTH * 16 / 9 + 100))x24"
E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# check_shots [args...]: runs the Python check on standard input with the arguments, screens.py
# (the shared screenshot checks) importable.
check_shots() { PYTHONPATH="$E2E_LIB" /usr/bin/python3 - "$@"; }

# window_client NAME [flags...]: the windowed client of the server on $PORT, its data in
# $WORK/NAME, its output in $WORK/NAME.out and .err; returns its exit code. Under AddressSanitizer
# the display stack (D-Bus, the dlopened GL and sound drivers) leaves allocations behind at exit
# that are not ours: leak checks are the other tests' job. ZARVENTO_FRAME_REPORT=1 in the caller's
# environment makes each screenshot write its report of what was drawn where; WINDOW_SECONDS
# there gives the client at most that many seconds (600 unless told).
window_client() {
  local name=$1; shift
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout "${WINDOW_SECONDS:-600}" xvfb-run -a -s "-screen 0 $SCREEN" "$BIN/zarvento" \
    --server "http://127.0.0.1:$PORT" --server-key "$KEY" --data-dir "$WORK/$name" "$@" \
    >"$WORK/$name.out" 2>"$WORK/$name.err"
}

# window_done NAME RC: fails unless the windowed client NAME exited 0 and really had a window.
window_done() {
  [ "$2" = 0 ] || fail "the windowed client $1 exited $2: $(grep -m1 automation "$WORK/$1.err" || tail -n 3 "$WORK/$1.err")"
  grep -q "needs a window" "$WORK/$1.err" && fail "the client $1 ran without a window: $(grep -m1 "needs a window" "$WORK/$1.err")"
  return 0
}

# window_run NAME [flags...]: window_client, then window_done.
window_run() {
  local rc=0
  window_client "$@" || rc=$?
  window_done "$1" "$rc"
}

# keep_shots KEEP_DIR SHOT:NAME...: copies $WORK/SHOT.png to KEEP_DIR/NAME$SUFFIX.png (nothing
# when KEEP_DIR is empty).
keep_shots() {
  local keep=$1 pair; shift
  [ -n "$keep" ] || return 0
  mkdir -p "$keep"
  for pair in "$@"; do cp "$WORK/${pair%%:*}.png" "$keep/${pair#*:}$SUFFIX.png" || fail "no screenshot ${pair%%:*}"; done
}
