#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and runs them all, or those named:
#   bash bench/run.sh                 every bench-* program, then every script
#   bash bench/run.sh event_bus tweens
# Script benchmarks (bench/NAME.sh) run the same way, by name.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=build-bench BUILD_TYPE=Release bash scripts/build.sh -DZARVENTO_TESTS=OFF -DZARVENTO_BENCH=ON >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in build-bench/bin/bench-*; do names+=("$(basename "$f" | sed 's/^bench-//')"); done
  for f in bench/*.sh; do [ "$f" = bench/run.sh ] || names+=("$(basename "$f" .sh)"); done
fi
for n in "${names[@]}"; do
  echo "### $n"
  if [ -f "bench/$n.sh" ]; then bash "bench/$n.sh"; else "build-bench/bin/bench-$n" --benchmark_counters_tabular=true; fi
done
