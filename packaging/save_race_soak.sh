#!/bin/sh
# save_race_soak.sh — a won session saving its record while `slftool install` updates the same
# data folder, RUNS times: every save must either keep the record or say it failed (on standard
# error, and ok: false in the trace), never say ok with the record gone. Not a test (its timing
# is the machine's); a measurement, with a line of counts at the end.
#
#   save_race_soak.sh BUILD_DIR [RUNS]     (default 200)
set -eu
build=$1
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SHIFTFIGHT_KEEP_SCRIPTS=$work "$build/tests/shiftfight_tests" \
    --gtest_filter='Scenes/EndToEnd.WonFightsAreSavedIntoTheTable/Generated' >/dev/null
keys=$work/win-generated-1.txt
fresh() {
    rm -rf "$work/data"
    mkdir "$work/data"
    cp "$build/data/"*.slf "$build/data/.fin.slf.default-table" "$work/data/"
}
# The fin.slf a won session leaves, alone.
fresh
"$build/shiftfight-headless" --data "$work/data" --keys "$keys" --trace "$work/trace" >/dev/null
cp "$work/data/fin.slf" "$work/won.slf"
kept=0 reported=0 lost=0 silent=0 installs=0
i=0
while [ $i -lt "$runs" ]; do
    i=$((i + 1))
    fresh
    # Installs one after another from the build's folder all through the session, which starts
    # 0 to 39 ms after the first of them.
    : >"$work/installs"
    (
        while [ ! -e "$work/done" ]; do
            "$build/tools/slftool/slftool" install "$build/data" "$work/data" >/dev/null 2>&1 &&
                echo >>"$work/installs"
        done
    ) &
    installer=$!
    sleep "$(printf '0.%03d' $(( (i * 7919) % 40 )))"
    "$build/shiftfight-headless" --data "$work/data" --keys "$keys" --trace "$work/trace" \
        >/dev/null 2>"$work/stderr" || :
    touch "$work/done"
    wait $installer
    rm -f "$work/done"
    installs=$((installs + $(wc -l <"$work/installs")))
    # The record is in fin.slf when the file is the won session's (the install carries the
    # table into the same build's bytes).
    if cmp -s "$work/data/fin.slf" "$work/won.slf"; then has=1; else has=0; fi
    if grep -q '"scoreSaved", "ok": true' "$work/trace"; then
        if [ $has = 1 ]; then kept=$((kept + 1)); else lost=$((lost + 1)); fi
    elif grep -q "the high score was not saved" "$work/stderr"; then
        reported=$((reported + 1))
        sed -n 's/.*the high score was not saved: //p' "$work/stderr" >>"$work/reasons"
    else
        silent=$((silent + 1))
    fi
done
[ ! -s "$work/reasons" ] || sort "$work/reasons" | uniq -c
echo "runs $runs ($installs installs beside them): kept $kept, reported failed $reported," \
    "ok but lost $lost, failed silently $silent"
