#!/usr/bin/env bash
# Renders the plug-in's artwork (backgrounds, knobs, fader cap) into resources/images with the
# drawing code in resources/artwork. The PNGs are committed, so a normal build needs no rendering.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_BUILD_DIR:-$here/build}"

TARNO_BUILD_DIR="$build_dir" "$here/scripts/configure.sh" -DTARNO_BUILD_ARTWORK_TOOL=ON
cmake --build "$build_dir" --target TarnoArtworkRenderer --parallel "${TARNO_JOBS:-4}"

"$build_dir/resources/artwork/TarnoArtworkRenderer" "$here/resources/images"
