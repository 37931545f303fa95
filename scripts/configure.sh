#!/usr/bin/env bash
# Configures the build folder (default: build/) against the fetched JUCE tree, or against
# the JUCE 8 checkout named by TARNO_JUCE_DIR. Extra arguments go to cmake.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_BUILD_DIR:-$here/build}"

juce_dir="${TARNO_JUCE_DIR:-}"
if [ -z "$juce_dir" ]; then
    juce_dir="$("$here/scripts/fetch-juce.sh" | tail -n 1)"
fi

cmake -S "$here" -B "$build_dir" \
    -DCMAKE_BUILD_TYPE="${TARNO_BUILD_TYPE:-Release}" \
    -DTARNO_JUCE_DIR="$juce_dir" "$@"
