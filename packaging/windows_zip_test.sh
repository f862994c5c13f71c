#!/bin/sh
# windows_zip_test.sh — the Windows zip as a player gets it: made by cpack, unpacked into a
# fresh folder, holding exactly the files it should, its programs needing no DLL but Windows'
# own and SDL2.dll beside them; then started from there under Wine (SDL's dummy drivers, a
# fresh %APPDATA%): the first start puts the six scene files into %APPDATA%\shiftfight and
# plays a short journal to its end, a second start plays on without installing again. Wine is
# given a prefix of its own, a Windows where the game has never run (Wine sets %APPDATA% itself,
# so a prefix is the way to a fresh one).
#
# usage: windows_zip_test.sh WINDOWS_BUILD
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$build/zip-test
rm -rf "$work" && mkdir -p "$work/unpacked"
fail() {
    echo "windows_zip_test: $*" >&2
    exit 1
}

(cd "$build" && cpack -G ZIP > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
set -- "$build"/package/shiftfight-*-windows-x86_64.zip
[ -f "$1" ] || fail "no zip in $build/package"
zip=$1
(cd "$work/unpacked" && cmake -E tar xf "$zip")
set -- "$work"/unpacked/shiftfight-*-windows-x86_64
[ -d "$1" ] || fail "the zip has no folder of its name"
game=$1

# Exactly these files, nothing else.
(cd "$game" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) > "$work/files"
cat > "$work/expected" <<LIST
LICENSE.txt
README.txt
SDL2.dll
licences/SDL2.txt
licences/libpng.txt
licences/zlib.txt
scenes/.fin.slf.default-table
scenes/brg.slf
scenes/drn.slf
scenes/fin.slf
scenes/rck.slf
scenes/start1.slf
scenes/start2.slf
sfx-play.exe
sfx.exe
shiftfight-headless.exe
shiftfight.exe
slftool.exe
LIST
diff -u "$work/expected" "$work/files" || fail "the zip's files are not the expected ones"
for f in brg drn fin rck start1 start2; do
    cmp -s "$game/scenes/$f.slf" "$build/data/$f.slf" || fail "scenes/$f.slf is not the build's"
done

# Every DLL a program or SDL2.dll imports is Windows' own, or SDL2.dll beside them.
for f in "$game"/*.exe "$game"/SDL2.dll; do
    imports=$(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ -n "$imports" ] || fail "no imports read from $(basename "$f")"
    for dll in $imports; do
        case $(echo "$dll" | tr 'A-Z' 'a-z') in
        kernel32.dll | msvcrt.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | \
            ole32.dll | oleaut32.dll | imm32.dll | setupapi.dll | version.dll | winmm.dll) ;;
        sdl2.dll) [ "$(basename "$f")" != SDL2.dll ] || fail "SDL2.dll imports itself" ;;
        *) fail "$(basename "$f") needs $dll, which is neither Windows' nor in the zip" ;;
        esac
    done
done
size=$(wc -c < "$game/SDL2.dll")
[ "$size" -lt 4000000 ] || fail "SDL2.dll is $size bytes: not stripped"

wine=/usr/lib/wine/wine64
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
sh "$root/scripts/windows-wine.sh" prefix "$WINEPREFIX"
sh "$root/scripts/windows-wine.sh" start "$WINEPREFIX"
trap 'sh "$root/scripts/windows-wine.sh" stop "$WINEPREFIX"' EXIT
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -n 1)
[ -d "$appdata" ] || fail "no AppData\\Roaming in the new prefix"
version=$(cd "$game" && "$wine" "$game/shiftfight.exe" --version)
case $version in "shiftfight "*) ;; *) fail "--version said: $version" ;; esac

# A short session: the title, on to the menu, Esc (and the window closed, should the title
# still be showing).
cat > "$work/session.keys" <<KEYS
1500 type space
3000 type esc
6000 close window
KEYS
start() {
    (cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$wine" "$game/shiftfight.exe" --replay "Z:$work/session.keys" > "$work/out.$1" 2> "$work/err.$1" < /dev/null)
}
start first || { cat "$work/err.first"; fail "the first start ended with status $?"; }
for f in brg drn fin rck start1 start2; do
    cmp -s "$appdata/shiftfight/$f.slf" "$game/scenes/$f.slf" ||
        { cat "$work/err.first"; fail "the first start did not install $f.slf"; }
done
grep -q "installed the six scene files" "$work/err.first" || fail "the first start did not say it installed"
start second || { cat "$work/err.second"; fail "the second start ended with status $?"; }
! grep -q "installed" "$work/err.second" || fail "the second start installed again"
echo "windows_zip_test: $(basename "$zip"), $(wc -c < "$zip") bytes, SDL2.dll $size bytes: ok"
