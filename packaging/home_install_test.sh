#!/bin/sh
# home_install_test.sh — the install README.md gives, `cmake --install BUILD --prefix ~/.local`,
# with HOME a fresh folder: there the installed scene files and the player's data folder
# (~/.local/share/shiftfight) lie one inside the other, and the player's records must survive
# every install. The install writes nothing into the data folder; the first start fills it and a
# second start copies nothing; a won fight's record stays through the same install run again,
# through an update of the installed files and in a data folder whose fin.slf was installed
# straight into share/shiftfight; and slftool refuses to install the data folder into itself.
#
#   home_install_test.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/home" "$work/empty" "$work/scripts"
fail() {
    echo "home_install_test: $*" >&2
    exit 1
}
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data=$HOME/.local/share/shiftfight
scenes=$data/scenes
bin=$HOME/.local/bin
files="start1.slf start2.slf drn.slf rck.slf brg.slf fin.slf"

cmake --install "$build" --prefix ~/.local >/dev/null
for f in $files .fin.slf.default-table; do
    [ -f "$scenes/$f" ] || fail "share/shiftfight/scenes/$f is not installed"
    [ ! -e "$data/$f" ] || fail "the install wrote $f into the player's data folder"
done

# The installed game, started from an empty folder; a TERM ends it in order.
start() {
    (cd "$work/empty" && exec "$bin/shiftfight" --no-journal >"$work/stdout" 2>"$work/stderr") &
    pid=$!
    sleep 2
    kill -TERM $pid
    wait $pid || fail "the game ended with status $? ($(cat "$work/stderr"))"
}
# Each copy in the data folder by device, inode and time: a copy made again changes them.
copies() {
    (cd "$data" && stat -c '%n %d %i %.9Y' $files .fin.slf.default-table .installed-from)
}

start
grep -q "installed the six scene files in $data" "$work/stderr" ||
    fail "the first start did not fill the data folder: $(cat "$work/stderr")"
for f in $files; do
    cmp -s "$data/$f" "$scenes/$f" || fail "$f was not put into the data folder"
done
copies >"$work/copies.1"
start
copies >"$work/copies.2"
cmp -s "$work/copies.1" "$work/copies.2" || fail "the second start copied the files again"
! grep -q "installed the six" "$work/stderr" || fail "the second start ran an install"

# A won fight, saved into the data folder's fin.slf. The fight bot's winning keys against the
# build's own scene files come from the end-to-end test that wins every fight.
SHIFTFIGHT_KEEP_SCRIPTS=$work/scripts "$build/tests/shiftfight_tests" \
    --gtest_filter='Scenes/EndToEnd.WonFightsAreSavedIntoTheTable/Generated' >/dev/null ||
    fail "no winning key script"
"$bin/shiftfight-headless" --data "$data" --keys "$work/scripts/win-generated-1.txt" \
    --trace "$work/trace.jsonl" >/dev/null 2>"$work/stderr" || fail "the won session failed"
grep -q '"event": "scoreSaved", "ok": true' "$work/trace.jsonl" || fail "the win was not saved"
! cmp -s "$data/fin.slf" "$scenes/fin.slf" || fail "the record did not reach fin.slf"
cp "$data/fin.slf" "$work/won.slf"

# The same install again: the record is there.
cmake --install "$build" --prefix ~/.local >/dev/null
cmp -s "$data/fin.slf" "$work/won.slf" || fail "installing again lost the record"
start
cmp -s "$data/fin.slf" "$work/won.slf" || fail "the start after installing again lost the record"

# An update of the installed files: the next start copies them and carries the record over.
touch "$scenes"/*.slf
start
grep -q "carried the saved high-score table over" "$work/stderr" ||
    fail "the update did not carry the record: $(cat "$work/stderr")"
cmp -s "$data/fin.slf" "$work/won.slf" || fail "the update lost the record"

# A data folder whose stamp names share/shiftfight itself (the scene files installed straight
# into the player's folder): the next start installs from the scenes folder, keeping the record.
printf '%s\nstart1.slf 1 1\n' "$bin/../share/shiftfight" >"$data/.installed-from"
start
grep -q "carried the saved high-score table over" "$work/stderr" ||
    fail "records beside a stamp of share/shiftfight were not carried: $(cat "$work/stderr")"
cmp -s "$data/fin.slf" "$work/won.slf" || fail "the record beside a stamp of share/shiftfight was lost"

# The data folder is never installed into itself, under any name.
ln -s "$data" "$work/alias"
for from in "$data" "$data/." "$work/alias"; do
    if "$bin/slftool" install "$from" "$data" >"$work/stdout" 2>&1; then
        fail "slftool installed $from into itself"
    fi
    grep -q "are the same folder" "$work/stdout" || fail "$from into itself: $(cat "$work/stdout")"
done
cmp -s "$data/fin.slf" "$work/won.slf" || fail "an install into itself touched the record"
echo "home_install_test: all checks passed"
