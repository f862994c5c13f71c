#!/bin/sh
# windows-deps.sh — builds the libraries the Windows programs link (zlib, libpng, SDL2, and
# GoogleTest for the tests) with mingw-w64 from Debian's own source packages, into
# build/windows-deps/prefix. The sources come from a deb-src entry for this machine's Debian
# release, kept in a private apt state folder (its own sources list, lists and cache), so the
# system's apt lists are never touched; GoogleTest is Debian's libgtest-dev sources in
# /usr/src/googletest. A stamp in the prefix names the versions built: when they are unchanged
# the prefix is reused as it is. Set WINDOWS_DEPS_UPDATE=1 to refresh the private lists.
#
# Needs: g++-mingw-w64-x86-64-posix, mingw-w64-tools, dpkg-dev, cmake, ninja-build, make.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$root/build/windows-deps
apt=$deps/apt
src=$deps/src
prefix=$deps/prefix
host=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc 2>/dev/null || echo 2)

# The same release and mirrors as the system's sources, for source packages only.
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$src" "$prefix"
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$apt/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian $release main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $release-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $release-security main
LIST
aptopts="-o Dir::Etc::SourceList=$apt/sources.list -o Dir::Etc::SourceParts=$apt/parts
 -o Dir::State=$apt -o Dir::State::Lists=$apt/lists -o Dir::State::status=/var/lib/dpkg/status
 -o Dir::Cache=$apt/cache -o APT::Sandbox::User=root"
if [ ! -e "$apt/lists/.updated" ] || [ "${WINDOWS_DEPS_UPDATE:-0}" = 1 ]; then
    # shellcheck disable=SC2086
    apt-get $aptopts -qq update
    touch "$apt/lists/.updated"
fi

# The newest source version of each package in the private lists.
version() {
    # shellcheck disable=SC2086
    apt-cache $aptopts showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}
zlib=$(version zlib)
png=$(version libpng1.6)
sdl=$(version libsdl2)
gtest=$(dpkg-query -W -f='${Version}' libgtest-dev)
want="script $(sha256sum "$0" | cut -c1-16) zlib $zlib libpng1.6 $png libsdl2 $sdl googletest $gtest"
if [ -e "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$want" ]; then
    echo "windows-deps: reusing $prefix ($want)"
    exit 0
fi
echo "windows-deps: building $want"
export SHIFTFIGHT_WINDOWS_DEPS_BUILD=1 # the toolchain file may be used before the stamp is made
rm -rf "$prefix" && mkdir -p "$prefix"

# Fetches and unpacks one source package at its version into src/, once.
fetch() {
    dir=$src/$1-$2
    if [ ! -d "$dir" ]; then
        (cd "$src" && rm -rf "$1"-*/ && # shellcheck disable=SC2086
            apt-get $aptopts -qq source "$1=$2" >/dev/null)
        found=$(cd "$src" && ls -d "$1"-*/ 2>/dev/null | grep -v "^$1-$2/" | head -n 1 || true)
        [ -n "$found" ] && mv "$src/$found" "$dir"
        [ -d "$dir" ] || { echo "windows-deps: no source tree for $1 $2" >&2; exit 1; }
    fi
    echo "$dir"
}

# zlib: plain C files, compiled straight into the static library (the Debian source has no
# Windows makefile).
d=$(fetch zlib "$zlib")
rm -rf "$deps/build/zlib" && mkdir -p "$deps/build/zlib" "$prefix/include" "$prefix/lib/pkgconfig"
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    $host-gcc-posix -O2 -D_LARGEFILE64_SOURCE=1 -c "$d/$c.c" -o "$deps/build/zlib/$c.o"
done
$host-ar rcs "$prefix/lib/libz.a" "$deps/build/zlib"/*.o
cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/"
mkdir -p "$prefix/share/licenses/zlib" && cp "$d/LICENSE" "$prefix/share/licenses/zlib/"
zver=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$d/zlib.h")
cat > "$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=$prefix
Name: zlib
Description: zlib compression library
Version: $zver
Libs: -L\${prefix}/lib -lz
Cflags: -I\${prefix}/include
PC

# libpng: its CMake build, static, on that zlib. The programs link statically, so its
# pkg-config file names zlib among its own libraries.
d=$(fetch libpng1.6 "$png")
cmake -S "$d" -B "$deps/build/libpng" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" >/dev/null
cmake --build "$deps/build/libpng" -j "$jobs" >/dev/null
cmake --install "$deps/build/libpng" >/dev/null
mkdir -p "$prefix/share/licenses/libpng" && cp "$d/LICENSE" "$prefix/share/licenses/libpng/"
for pc in "$prefix"/lib/pkgconfig/libpng*.pc; do
    sed -i 's/^Libs: \(.*\)$/Libs: \1 -lz/' "$pc"
done

# GoogleTest, for the test program.
cmake -S /usr/src/googletest -B "$deps/build/googletest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF >/dev/null
cmake --build "$deps/build/googletest" -j "$jobs" >/dev/null
cmake --install "$deps/build/googletest" >/dev/null

# SDL2, for the window: its configure build, SDL2.dll and its import library. The DLL ships in
# the zip beside the programs, so it is stripped of its debugging sections (14 MB to under 2).
d=$(fetch libsdl2 "$sdl")
rm -rf "$deps/build/sdl2" && mkdir -p "$deps/build/sdl2"
(cd "$deps/build/sdl2" && "$d/configure" -q --host=$host --prefix="$prefix" \
    --disable-static >/dev/null && make -s -j"$jobs" >/dev/null && make -s install >/dev/null)
$host-strip --strip-unneeded "$prefix/bin/SDL2.dll"
mkdir -p "$prefix/share/licenses/SDL2" && cp "$d/LICENSE.txt" "$prefix/share/licenses/SDL2/LICENSE"

echo "$want" > "$prefix/.stamp"
echo "windows-deps: built into $prefix"
