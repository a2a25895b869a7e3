#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (a separate build folder, tests and benchmarks off)
# and runs each for a bounded time from its seed corpus. Exit status: non-zero on a finding.
#   FUZZ_DIR=build-fuzz FUZZ_SECONDS=20 bash scripts/fuzz.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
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

for target in "${TARGETS[@]}"; do
  # The run's own corpus grows in the build folder; the seeds in fuzz/corpus stay as committed.
  work="$FUZZ_DIR/corpus/$target"
  mkdir -p "$work"
  echo "== fuzz-$target for ${FUZZ_SECONDS}s"
  "$FUZZ_DIR/bin/fuzz-$target" -max_total_time="$FUZZ_SECONDS" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$FUZZ_DIR/" \
    "$work" "fuzz/corpus/$target"
done
