#!/usr/bin/env bash
# Fetches the JUCE 8 source package of Debian 13 ("trixie") and unpacks it with Debian's
# patches applied. The machine's own apt set-up is left alone: a private sources list and
# lists folder are used, and the archive address is taken from the machine's apt sources.
#
# Prints the path of the unpacked tree on its last line. A tree already unpacked in the
# cache folder is reused, so a second build does not fetch again.
#
#   TARNO_DEPS_DIR   cache folder (default: ~/.cache/tarno-deps)
set -euo pipefail

deps_dir="${TARNO_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tarno-deps}"
tree="$deps_dir/juce"
mkdir -p "$deps_dir"

if [ -f "$tree/.tarno-unpacked" ]; then
    echo "$tree"
    exit 0
fi

archive_uri() {
    local uri=""
    if compgen -G "/etc/apt/sources.list.d/*.sources" > /dev/null; then
        # deb822 entries: the first URIs line of an entry that serves Debian's main suites
        uri=$(awk '
            /^URIs:/      { u = $2 }
            /^Suites:/    { if ($0 !~ /security/ && u != "") { print u; exit } }
        ' /etc/apt/sources.list.d/*.sources)
    fi
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri=$(awk '$1 == "deb" && $0 !~ /security/ {
                  for (i = 2; i <= NF; ++i) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
    fi
    echo "$uri"
}

uri=$(archive_uri)
if [ -z "$uri" ]; then
    echo "fetch-juce: no Debian archive address found in the machine's apt sources" >&2
    exit 1
fi

work="$deps_dir/apt"
rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $uri trixie main" > "$work/sources.list"

apt_opts=(
    -o "Dir::Etc::sourcelist=$work/sources.list"
    -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$work/lists"
    -o "Dir::Cache=$work/cache"
)

apt-get "${apt_opts[@]}" -q update >&2
version=$(apt-cache "${apt_opts[@]}" showsrc juce | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)
case "$version" in
    8.*) ;;
    *) echo "fetch-juce: the archive offers juce '$version', not a JUCE 8 release" >&2; exit 1 ;;
esac

(
    cd "$work/download"
    # apt checks every file against the signed source index before it keeps it
    apt-get "${apt_opts[@]}" -q source --download-only "juce=$version" >&2
    rm -rf "$tree.tmp"
    dpkg-source --no-check -x ./*.dsc "$tree.tmp" >&2
)

rm -rf "$tree"
mv "$tree.tmp" "$tree"
echo "$version" > "$tree/.tarno-unpacked"
rm -rf "$work"
echo "$tree"
