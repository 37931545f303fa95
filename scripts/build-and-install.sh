#!/usr/bin/env bash
# Installs the build dependencies, fetches JUCE, builds TARNO.vst3 and installs it into
# ~/.vst3, the per-user VST3 folder on Linux.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_BUILD_DIR:-$here/build}"

"$here/scripts/install-deps.sh"
TARNO_BUILD_DIR="$build_dir" "$here/scripts/configure.sh"
cmake --build "$build_dir" --target TARNO_VST3 --parallel "$(nproc)"

bundle="$(find "$build_dir" -type d -name TARNO.vst3 -path '*VST3*' | head -n 1)"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/TARNO.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/TARNO.vst3"
