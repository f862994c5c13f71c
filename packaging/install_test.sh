#!/bin/sh
# install_test.sh — installs a build into a staging prefix and checks what a player gets:
# the desktop entry and metainfo pass their validators, the icons and manual pages are there,
# --version and --help answer without a display, and the first start of the installed game
# from an empty folder fills the player's data folder (with the note of the build's default
# high-score table), while a second start leaves a saved fin.slf alone; and a game with no scene
# files at all names the missing one.
#
#   install_test.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/home" "$work/empty"
stage=$work/stage
cmake --install "$build" --prefix "$stage" >/dev/null
fail() {
    echo "install_test: $*" >&2
    exit 1
}
for tool in desktop-file-validate appstreamcli; do
    command -v $tool >/dev/null || fail "$tool is missing (scripts/setup-debian.sh installs it)"
done
id=org.shiftfight.shiftfight
desktop-file-validate "$stage/share/applications/$id.desktop"
appstreamcli validate --no-net "$stage/share/metainfo/$id.metainfo.xml"
for p in shiftfight shiftfight-headless slftool sfx; do
    [ -x "$stage/bin/$p" ] || fail "bin/$p is not installed"
done
for f in start1 start2 drn rck brg fin; do
    [ -f "$stage/share/shiftfight/scenes/$f.slf" ] || fail "share/shiftfight/scenes/$f.slf is not installed"
done
note=.fin.slf.default-table
[ -f "$stage/share/shiftfight/scenes/$note" ] || fail "share/shiftfight/scenes/$note is not installed"
for s in 48 128 256; do
    icon=$stage/share/icons/hicolor/${s}x$s/apps/$id.png
    [ -f "$icon" ] || fail "no $s px icon"
    # The PNG header's width and height (bytes 16..23, big-endian).
    size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$size" = "${s}x$s" ] || fail "the $s px icon is $size"
done
for m in man6/shiftfight.6 man6/shiftfight-headless.6 man1/slftool.1 man1/sfx.1; do
    [ -f "$stage/share/man/$m" ] || fail "no manual page $m"
done

# No display at all: --version and --help must not need one.
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=none-such
"$stage/bin/shiftfight" --version | grep -q '^shiftfight [0-9]' || fail "--version"
"$stage/bin/shiftfight" --help | grep -q 'usage: shiftfight' || fail "--help"

# The first start from an empty folder puts the scene files into the data folder. The game then
# plays; a TERM ends it in order.
export HOME=$work/home XDG_DATA_HOME=$work/home/data SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data=$XDG_DATA_HOME/shiftfight
start() {
    (cd "$work/empty" && exec "$stage/bin/shiftfight" >"$work/stdout" 2>"$work/stderr") &
    pid=$!
    sleep 2
    kill -TERM $pid
    wait $pid || fail "the game ended with status $? ($(cat "$work/stderr"))"
    [ ! -s "$work/stdout" ] || fail "the game wrote $(cat "$work/stdout")"
}
start
for f in start1 start2 drn rck brg fin; do
    cmp -s "$data/$f.slf" "$stage/share/shiftfight/scenes/$f.slf" || fail "$f.slf was not installed"
done
cmp -s "$data/$note" "$stage/share/shiftfight/scenes/$note" || fail "the build's default table was not noted"
# A second start finds the files in place and does not copy them again.
printf 'saved' | dd of="$data/fin.slf" bs=1 seek=100 conv=notrunc 2>/dev/null
cp "$data/fin.slf" "$work/fin.saved"
start
cmp -s "$data/fin.slf" "$work/fin.saved" || fail "a second start replaced fin.slf"
# A missing scene file is copied again.
rm "$data/drn.slf"
start
cmp -s "$data/drn.slf" "$stage/share/shiftfight/scenes/drn.slf" || fail "drn.slf was not put back"
# The build's own game (nothing installed beside it) started in a folder without scene files:
# "read error" and status 10 as always, and a line on standard error naming the file and folder.
status=0
(cd "$work/empty" && exec "$build/shiftfight" >"$work/stdout" 2>"$work/stderr") || status=$?
[ "$status" = 10 ] || fail "no scene files: status $status, not 10"
[ "$(cat "$work/stdout")" = "read error" ] || fail "no scene files: stdout $(cat "$work/stdout")"
grep -q "start1.slf is not in $work/empty" "$work/stderr" || fail "no scene files: $(cat "$work/stderr")"
echo "install_test: all checks passed"
