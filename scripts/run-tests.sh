#!/usr/bin/env bash
# Installs the build dependencies, fetches JUCE, builds the plug-in with every test and
# runs the whole test set through CTest, then the processor, preset, editor and toolkit tests
# and the fuzz corpus replays once more under AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/asan-tests.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_BUILD_DIR:-$here/build}"

"$here/scripts/install-deps.sh"
TARNO_BUILD_DIR="$build_dir" "$here/scripts/configure.sh"
cmake --build "$build_dir" --parallel "${TARNO_JOBS:-$(nproc)}"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
TARNO_ASAN_BUILD_DIR="${TARNO_ASAN_BUILD_DIR:-$build_dir-asan}" "$here/scripts/asan-tests.sh"
