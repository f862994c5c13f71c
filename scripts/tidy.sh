#!/bin/sh
# tidy.sh — clang-tidy, with the root .clang-tidy, over every source a build compiles: the debug
# build's (src, tools, tests, bench), the page's (its emscripten compile commands, read by
# Debian's clang with emcc's own target and system folders), the fuzz targets' and the
# sanitizer builds' own shim. Any finding fails. Run it after the debug, asan and fuzz builds;
# a build that is not there is left out with a line saying so.
#
#   scripts/tidy.sh     (JOBS=N to run N at once; 2 by default)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
log=build/clang-tidy.log
mkdir -p build
: >"$log"
failed=0
tidy() { # tidy BUILD_DIR FILE_REGEX [CHECKS_TO_ADD]
    if [ ! -f "$1/compile_commands.json" ]; then
        echo "tidy.sh: no $1/compile_commands.json, its sources are not checked"
        return
    fi
    run-clang-tidy -j "${JOBS:-2}" -quiet -checks="${3:-}" -p "$1" "$2" >>"$log" 2>&1 ||
        failed=1
}
tidy build/debug "$root/(src|tools|tests|bench)/"
# The page: the same commands with emcc's flags spelled out for clang.
if [ -f build/debug/web-build/compile_commands.json ] && command -v em++ >/dev/null; then
    mkdir -p build/tidy-web
    flags=$(em++ --cflags)
    sed -E "s|\"command\": \"[^ ]*em\\+\\+ |\"command\": \"clang++ $flags |" \
        build/debug/web-build/compile_commands.json >build/tidy-web/compile_commands.json
    # clang-tidy 14 takes the core's extern declarations for dynamically initialised statics
    # when it reads them for the wasm target (they are defined, constant, in their sources).
    tidy build/tidy-web "$root/src/(platform/web/|main_web)" -bugprone-dynamic-static-initializers
fi
tidy build/fuzz "$root/fuzz/"
tidy build/asan "$root/src/platform/asan/"
if [ "$failed" -ne 0 ]; then
    grep -E "(warning|error):" "$log" | sort -u
    exit 1
fi
echo "tidy.sh: no findings"
