#!/usr/bin/env bash
# Installs the build dependencies, fetches JUCE, builds TARNO.vst3 and installs it into
# ~/.vst3, the per-user VST3 folder on Linux.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_BUILD_DIR:-$here/build}"

"$here/scripts/install-deps.sh"
TARNO_BUILD_DIR="$build_dir" "$here/scripts/configure.sh"
cmake --build "$build_dir" --target TARNO_VST3 --parallel "${TARNO_JOBS:-$(nproc)}"

bundle="$build_dir/TARNO_artefacts/${TARNO_BUILD_TYPE:-Release}/VST3/TARNO.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/TARNO.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/TARNO.vst3"
