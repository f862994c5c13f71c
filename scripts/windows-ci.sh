#!/bin/sh
# windows-ci.sh — CI's Windows job: installs what the cross build and Wine need (Debian
# packages), builds the libraries from Debian's source packages (scripts/windows-deps.sh; reused
# while the versions stand), configures and builds the windows preset with every warning an
# error, runs its tests under Wine (ctest --preset windows: the zip's own test among them), and
# leaves the players' zip in build/windows/package/. When a Linux build is there too
# (build/debug, as CI builds it first), the recorded sessions are replayed on both systems and
# compared byte for byte (scripts/windows-compare.sh).
#
# usage: scripts/windows-ci.sh   (as root, or with sudo for apt-get)
set -eu
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
started=$(date +%s)
step() {
    echo "windows-ci: $1 ($(($(date +%s) - started)) s)"
}

# mingw-w64 with POSIX threads, Wine, and what the dependency script unpacks and builds with.
packages="g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 dpkg-dev cmake ninja-build make
pkg-config libgtest-dev"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    # shellcheck disable=SC2086
    $sudo apt-get update -qq && $sudo apt-get install -y -qq $missing
fi
step "packages ready"

scripts/windows-deps.sh
step "libraries ready"
cmake --preset windows -DCMAKE_COMPILE_WARNING_AS_ERROR=ON > build/windows-configure.log 2>&1 ||
    { cat build/windows-configure.log; exit 1; }
cmake --build --preset windows
step "built"
ctest --preset windows
step "tested under Wine"
ls -l build/windows/package/*.zip

if [ -x build/debug/shiftfight-headless ] && [ -x build/debug/tests/shiftfight_tests ]; then
    scripts/windows-compare.sh build/debug build/windows | tail -n 3
    step "sessions compared"
fi
