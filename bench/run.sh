#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and runs them all, or those named:
#   bash bench/run.sh                 every bench-* program
#   bash bench/run.sh event_bus tweens
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=build-bench BUILD_TYPE=Release bash scripts/build.sh -DZARVENTO_TESTS=OFF -DZARVENTO_BENCH=ON >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in build-bench/bin/bench-*; do names+=("$(basename "$f" | sed 's/^bench-//')"); done
fi
for n in "${names[@]}"; do
  echo "### $n"
  "build-bench/bin/bench-$n" --benchmark_counters_tabular=true
done
