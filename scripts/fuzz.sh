#!/usr/bin/env bash
# Coverage-guided fuzzing with libFuzzer and AddressSanitizer, built with clang in its own folder
# (default: build-fuzz/), of one of the fuzz targets:
#   state  the plug-in state a host hands back (setStateInformation)
#   xml    the XML reader every document from outside goes through, with a dictionary of XML marks
#
#   scripts/fuzz.sh state|xml [runs]      default 1000000 inputs, memory limit 500 MB
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_FUZZ_BUILD_DIR:-$here/build-fuzz}"
target="${1:-}"
runs="${2:-1000000}"

case "$target" in
    state) program=TarnoStateFuzzer; seeds="$here/tests/fuzz/corpus"; extra=() ;;
    xml)   program=TarnoXmlFuzzer;   seeds="$here/tests/fuzz/xml-corpus"; extra=(-dict="$here/tests/fuzz/xml.dict") ;;
    *)     echo "usage: $0 state|xml [runs]" >&2; exit 2 ;;
esac

"$here/scripts/install-deps.sh" clang-14 libclang-rt-14-dev

flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g -O1"
TARNO_BUILD_DIR="$build_dir" TARNO_BUILD_TYPE=RelWithDebInfo "$here/scripts/configure.sh" \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
    -DTARNO_BUILD_FUZZER=ON -DTARNO_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --target "$program" --parallel "${TARNO_JOBS:-$(nproc)}"

work="$build_dir/fuzz-corpus-$target"
mkdir -p "$work"
cp -n "$seeds"/* "$work"/ 2>/dev/null || true
# AddressSanitizer keeps freed memory in a quarantine (256 MB by default), which would count
# against the memory limit; a smaller one still catches use after free.
ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}" \
"$build_dir/tests/fuzz/$program" -runs="$runs" -rss_limit_mb=500 -max_len=65536 \
    -print_final_stats=1 "${extra[@]}" "$work"
