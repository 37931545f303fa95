#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and benchmark the plug-in, plus any
# package named as an argument. Run as root, or as a user who may use sudo.
#
#   scripts/install-deps.sh [extra-package...]
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

packages=(
    # toolchain
    build-essential cmake pkg-config dpkg-dev
    # JUCE on Linux (the Debian source links the system zlib, libpng and libjpeg)
    zlib1g-dev libpng-dev libjpeg-dev
    libfreetype-dev libfontconfig1-dev libasound2-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    libgl-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    # a German numeric locale for the test that typed ratios read the same under it
    locales
    # system fonts for what the embedded typefaces cannot draw (Hebrew, Japanese, emoji), so the
    # font fallback tests draw preset names in those scripts instead of skipping
    fonts-dejavu-core fonts-droid-fallback fonts-symbola
    "$@"
)

export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The German locale the ratio-entry test switches to (it is skipped where the locale is missing).
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: could not generate de_DE.UTF-8" >&2
fi
