#!/usr/bin/env bash
# Coverage-guided fuzzing of the plug-in state (setStateInformation) with libFuzzer and
# AddressSanitizer, built with clang in its own folder (default: build-fuzz/).
#
#   scripts/fuzz-state.sh [runs]      default 1000000 inputs, memory limit 500 MB
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_FUZZ_BUILD_DIR:-$here/build-fuzz}"
runs="${1:-1000000}"

"$here/scripts/install-deps.sh" clang-14 libclang-rt-14-dev

flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g -O1"
TARNO_BUILD_DIR="$build_dir" TARNO_BUILD_TYPE=RelWithDebInfo "$here/scripts/configure.sh" \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
    -DTARNO_BUILD_FUZZER=ON -DTARNO_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --target TarnoStateFuzzer --parallel "$(nproc)"

work="$build_dir/fuzz-corpus"
mkdir -p "$work"
cp -n "$here"/tests/fuzz/corpus/* "$work"/ 2>/dev/null || true
# AddressSanitizer keeps freed memory in a quarantine (256 MB by default), which would count
# against the memory limit; a smaller one still catches use after free.
ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}" \
"$build_dir/tests/fuzz/TarnoStateFuzzer" -runs="$runs" -rss_limit_mb=500 -max_len=65536 \
    -print_final_stats=1 "$work"
