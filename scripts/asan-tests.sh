#!/usr/bin/env bash
# Builds the processor, preset, editor, toolkit and plug-in host test programs and the corpus
# replays of the XML and state fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer
# in their own folder (default: build-asan/) and runs them: closing the editor with menus, dialogs and fades
# open, and parameters moving on other threads while it closes, must touch no freed memory, and
# nothing the tests do, nor any hostile state or document, may be undefined behaviour (a null
# pointer handed to memcpy, a signed overflow, a misaligned read, ...). The first report of
# either kind ends the program with its stack and fails the run.
# Arguments go to every test program (for example --gtest_filter=*Teardown*); with arguments,
# the corpus replays are left out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TARNO_ASAN_BUILD_DIR:-$here/build-asan}"

"$here/scripts/install-deps.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
TARNO_BUILD_DIR="$build_dir" TARNO_BUILD_TYPE=RelWithDebInfo "$here/scripts/configure.sh" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTARNO_BUILD_BENCHMARKS=OFF

programs=(processor/TarnoProcessorTests processor/presets/TarnoPresetTests gui/editor/TarnoEditorTests
          gui/toolkit/TarnoGuiTests)
# The host test loads the plug-in's bundle, built with the same sanitizers: a saved project's
# bytes pass through JUCE's VST3 wrapper (patched, see scripts/juce/) before the plug-in reads them.
display_programs=(gui/editor/TarnoEditorDisplayTests gui/toolkit/TarnoGuiDisplayTests
                  host/TarnoHostTest_artefacts/RelWithDebInfo/TarnoHostTest)
targets=(TarnoXmlFuzzReplay TarnoStateFuzzReplay)
for p in "${programs[@]}" "${display_programs[@]}"; do targets+=("$(basename "$p")"); done
targets+=(TARNO_VST3)
cmake --build "$build_dir" --target "${targets[@]}" --parallel "${TARNO_JOBS:-$(nproc)}"

# Leak reports are off by default: one-off allocations of the X11 and font libraries show up as
# rare, unrepeatable leaks. ASAN_OPTIONS=detect_leaks=1 turns them on.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
for p in "${programs[@]}"; do
    "$build_dir/tests/$p" "$@"
done
for p in "${display_programs[@]}"; do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/tests/$p" "$@"
done

# The seed corpora and the same bounded mutations as the test run (tests/fuzz/CMakeLists.txt).
if [ $# -eq 0 ]; then
    "$build_dir/tests/fuzz/TarnoXmlFuzzReplay" "$here/tests/fuzz/xml-corpus" 200000
    "$build_dir/tests/fuzz/TarnoStateFuzzReplay" "$here/tests/fuzz/corpus" 20000
fi
