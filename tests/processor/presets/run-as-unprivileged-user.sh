#!/usr/bin/env bash
# Runs the write-protection tests of the preset saver as an unprivileged user. Root ignores
# read-only permissions, so under root (CI containers) those tests would only ever skip; here
# a copy of the test program runs as "nobody" from a folder that user can read.
# Usage: run-as-unprivileged-user.sh <test program> <gtest filter>
set -euo pipefail
program="$1"
filter="$2"

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the tests run in the normal set already"
    exit 77
fi

if ! command -v setpriv > /dev/null || ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2> /dev/null; then
    echo "this machine cannot switch to an unprivileged user (no setpriv, or no right to switch)"
    exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$program" "$work/tests"
chmod 755 "$work/tests"
mkdir -m 777 "$work/home"

output="$(cd "$work" && setpriv --reuid=65534 --regid=65534 --clear-groups \
              env HOME="$work/home" TMPDIR="$work/home" "$work/tests" --gtest_filter="$filter" 2>&1)" || status=$?
echo "$output"

if [ "${status:-0}" -ne 0 ]; then
    exit "$status"
fi

if echo "$output" | grep -q "SKIPPED"; then
    echo "the write-protection tests skipped as an unprivileged user"
    exit 1
fi

if ! echo "$output" | grep -q "PASSED"; then
    echo "no test ran"
    exit 1
fi
