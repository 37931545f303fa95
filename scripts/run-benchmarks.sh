#!/usr/bin/env bash
# Builds the Google Benchmark programs in Release and runs them. Extra arguments go to the
# benchmark program (for example --benchmark_filter=mono or --benchmark_repetitions=5).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_BUILD_DIR:-$here/build}"

TARNO_BUILD_TYPE=Release TARNO_BUILD_DIR="$build_dir" "$here/scripts/configure.sh" -DTARNO_BUILD_BENCHMARKS=ON
cmake --build "$build_dir" --target TarnoBenchmarks --parallel "${TARNO_JOBS:-$(nproc)}"

"$build_dir/bench/TarnoBenchmarks" "$@"
