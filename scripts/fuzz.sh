#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (a separate build folder, tests and benchmarks off)
# and runs each from its seed corpus (fuzz/corpus/TARGET, and the dictionary fuzz/TARGET.dict
# where there is one). Exit status: non-zero on a finding.
#   FUZZ_DIR=build-fuzz FUZZ_SECONDS=20 bash scripts/fuzz.sh [target ...]
#     each target for a bounded time (CI).
#   FUZZ_RUNS=10000000 FUZZ_JOBS=3 bash scripts/fuzz.sh --long [target ...]
#     each target to FUZZ_RUNS inputs in all, over FUZZ_JOBS processes sharing one corpus; prints
#     per target the inputs run, the coverage of the corpus it leaves (cov/ft), its size and the
#     crashes found (artifacts in FUZZ_DIR/long/TARGET).
set -euo pipefail
cd "$(dirname "$0")/.."
LONG=0
if [ "${1:-}" = "--long" ]; then
  LONG=1
  shift
fi
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
FUZZ_RUNS=${FUZZ_RUNS:-10000000}
FUZZ_JOBS=${FUZZ_JOBS:-3}
JOBS=${JOBS:-4}
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for source in fuzz/*.cpp; do TARGETS+=("$(basename "$source" .cpp)"); done
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARVENTO_FUZZ=ON -DZARVENTO_TESTS=OFF -DZARVENTO_BENCH=OFF >/dev/null
build_targets=()
for target in "${TARGETS[@]}"; do build_targets+=(--target "fuzz-$target"); done
cmake --build "$FUZZ_DIR" -j"$JOBS" "${build_targets[@]}"

root=$PWD
found=0
for target in "${TARGETS[@]}"; do
  binary="$root/$FUZZ_DIR/bin/fuzz-$target"
  seeds="$root/fuzz/corpus/$target"
  dict=()
  if [ -f "fuzz/$target.dict" ]; then dict=(-dict="$root/fuzz/$target.dict"); fi
  if [ "$LONG" = 0 ]; then
    # The run's own corpus grows in the build folder; the seeds in fuzz/corpus stay as committed.
    work="$FUZZ_DIR/corpus/$target"
    mkdir -p "$work"
    echo "== fuzz-$target for ${FUZZ_SECONDS}s"
    "$binary" -max_total_time="$FUZZ_SECONDS" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$FUZZ_DIR/" "${dict[@]}" \
      "$work" "$seeds" || found=1
    continue
  fi
  # The long run: a fresh folder, the jobs' logs (fuzz-N.log) and artifacts in it. The
  # vanilla schedule (-entropic=0) runs these targets two to ten times faster than the
  # entropic one, whose per-input bookkeeping grows with their thousands of features.
  out="$root/$FUZZ_DIR/long/$target"
  rm -rf "$out"
  mkdir -p "$out/corpus"
  per_job=$(((FUZZ_RUNS + FUZZ_JOBS - 1) / FUZZ_JOBS))
  echo "== fuzz-$target: $FUZZ_RUNS inputs over $FUZZ_JOBS jobs (started $(date -u +%H:%M:%S))"
  (cd "$out" && "$binary" -runs="$per_job" -jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS" -entropic=0 \
    -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" \
    "${dict[@]}" "$out/corpus" "$seeds" >"$out/jobs.log" 2>&1) || true
  inputs=$(cat "$out"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
  crashes=$(find "$out" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  # The coverage of the corpus the run leaves behind, measured by running it once.
  inited=$("$binary" -runs=0 "$out/corpus" 2>&1 | grep -a 'INITED' | tail -1)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$inited")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$inited")
  corpus=$(find "$out/corpus" -type f | wc -l)
  echo "fuzz-$target: inputs=$inputs cov=$cov ft=$ft corpus=$corpus crashes=$crashes (ended $(date -u +%H:%M:%S))" |
    tee "$out/summary.txt"
  if [ "$crashes" -ne 0 ] || [ "$inputs" -lt "$FUZZ_RUNS" ]; then found=1; fi
done
exit "$found"
