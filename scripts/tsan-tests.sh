#!/usr/bin/env bash
# Builds the processor tests and the threading tests with ThreadSanitizer in their own folder
# (default: build-tsan/) and runs the tests that work the plug-in from more than one thread:
# parameter changes from another thread, and a host that restores or saves the state on a thread
# of its own while the default preset's timer fires, while the A/B slots are switched, copied,
# pasted and reset, and while the user works the editor.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_TSAN_BUILD_DIR:-$here/build-tsan}"

"$here/scripts/install-deps.sh"
flags="-fsanitize=thread -fno-omit-frame-pointer -g -O1"
TARNO_BUILD_DIR="$build_dir" TARNO_BUILD_TYPE=RelWithDebInfo "$here/scripts/configure.sh" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DTARNO_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --parallel "${TARNO_JOBS:-$(nproc)}" \
    --target TarnoProcessorTests TarnoProcessorThreadingTests TarnoEditorThreadingTests

export TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}"
"$build_dir/tests/processor/TarnoProcessorTests" --gtest_filter='SlotThreading.*:DirtyTracking.*'
"$build_dir/tests/processor/TarnoProcessorThreadingTests"
"$build_dir/tests/gui/editor/TarnoEditorThreadingTests"
