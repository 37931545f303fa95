#!/usr/bin/env bash
# Builds the processor tests with ThreadSanitizer in their own folder (default: build-tsan/)
# and runs the tests that change parameters from other threads.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_TSAN_BUILD_DIR:-$here/build-tsan}"

"$here/scripts/install-deps.sh"
flags="-fsanitize=thread -fno-omit-frame-pointer -g -O1"
TARNO_BUILD_DIR="$build_dir" TARNO_BUILD_TYPE=RelWithDebInfo "$here/scripts/configure.sh" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DTARNO_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --target TarnoProcessorTests --parallel "$(nproc)"
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
    "$build_dir/tests/processor/TarnoProcessorTests" --gtest_filter='SlotThreading.*:DirtyTracking.*'
