#!/bin/sh
# windows-compare.sh — the same sessions on both systems. The end-to-end tests of a Linux build
# keep every session they run through the runner (SHIFTFIGHT_KEEP_SESSIONS: its scene files, key
# script and options); each is then replayed by the Linux shiftfight-headless and by the Windows
# shiftfight-headless.exe under wine64, and the two runs' trace, WAV, frames, standard output,
# exit status and fin.slf afterwards are compared byte for byte, as are the six scene files
# slfgen.exe draws under Wine with the Linux build's. Prints one line a session and the totals;
# exits 1 when any differ.
#
# usage: scripts/windows-compare.sh [LINUX_BUILD [WINDOWS_BUILD]]
#        (default build/debug and build/windows, both built)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(cd "${1:-$root/build/debug}" && pwd)
windows=$(cd "${2:-$root/build/windows}" && pwd)
work=$windows/compare
rm -rf "$work" && mkdir -p "$work/sessions"

SHIFTFIGHT_KEEP_SESSIONS=$work/sessions "$linux/tests/shiftfight_tests" \
    --gtest_filter='Program.*:Scenes/EndToEnd.*:Scenes/LeftPictures.*' > "$work/tests.log" 2>&1 ||
    { tail -n 30 "$work/tests.log"; echo "windows-compare: the Linux tests failed" >&2; exit 1; }

export WINEPREFIX="$windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One run of one session: $1 linux or windows, $2 the session folder, $3 the run's folder.
run() {
    mkdir -p "$3/data" "$3/frames"
    cp "$2"/*.slf "$3/data/" 2>/dev/null || true
    set -- "$1" "$2" "$3" # the options kept with the session follow
    side=$1 session=$2 out=$3
    shift 3
    while IFS= read -r arg; do set -- "$@" "$arg"; done < "$session/args.txt"
    if [ "$side" = linux ]; then
        program="$linux/shiftfight-headless"
    else
        program="/usr/lib/wine/wine64 $windows/shiftfight-headless.exe"
    fi
    status=0
    # shellcheck disable=SC2086
    $program --data "$out/data" --keys "$session/keys.txt" --trace "$out/trace.jsonl" \
        --wav "$out/sound.wav" --frames "$out/frames" "$@" > "$out/stdout" 2> "$out/stderr" ||
        status=$?
    echo "$status" > "$out/status"
}

sessions=0 differing=0 lines=0 wavbytes=0 frames=0
for session in "$work"/sessions/*/; do
    session=${session%/}
    n=$(basename "$session")
    run linux "$session" "$work/linux/$n"
    run windows "$session" "$work/windows/$n"
    a=$work/linux/$n b=$work/windows/$n
    same=yes
    for f in trace.jsonl sound.wav stdout status data/fin.slf; do
        if [ -e "$a/$f" ] || [ -e "$b/$f" ]; then
            cmp -s "$a/$f" "$b/$f" || { same="no ($f)"; break; }
        fi
    done
    [ "$same" = yes ] && ! diff -rq "$a/frames" "$b/frames" > /dev/null && same="no (frames)"
    sessions=$((sessions + 1))
    l=0 w=0
    [ -e "$a/trace.jsonl" ] && l=$(wc -l < "$a/trace.jsonl")
    [ -e "$a/sound.wav" ] && w=$(wc -c < "$a/sound.wav")
    p=$(ls "$a/frames" | wc -l)
    lines=$((lines + l)) wavbytes=$((wavbytes + w)) frames=$((frames + p))
    echo "session $n: status $(cat "$a/status"), $l trace lines, $w WAV bytes, $p frames," \
        "$(wc -l < "$session/keys.txt") key lines: same: $same"
    [ "$same" = yes ] || differing=$((differing + 1))
done
# The scene files too: slfgen.exe under Wine draws the same bytes as the Linux build's slfgen.
mkdir -p "$work/slfgen"
/usr/lib/wine/wine64 "$windows/tools/slfgen/slfgen.exe" "$work/slfgen" > /dev/null
scenes=same
for f in "$linux"/data/*.slf "$linux"/data/.fin.slf.default-table; do
    cmp -s "$f" "$work/slfgen/$(basename "$f")" || { scenes="differ ($(basename "$f"))"; differing=$((differing + 1)); }
done
echo "scene files drawn by slfgen.exe: $scenes"
echo "windows-compare: $sessions sessions, $lines trace lines, $wavbytes WAV bytes, $frames" \
    "frames; $differing differ"
[ "$differing" -eq 0 ]
