#!/bin/sh
# windows-wine.sh — the Wine the Windows build's tests run under (the windows preset's
# CMAKE_CROSSCOMPILING_EMULATOR: wine64 with a prefix of the build's own).
#
#   windows-wine.sh prefix PREFIX   makes the prefix once, before anything runs in it (the build
#                                   runs it ahead of the test programs' discovery)
#   windows-wine.sh start PREFIX    starts the prefix's server for a test run, to stay up until
#   windows-wine.sh stop PREFIX     stop ends it (ctest's fixture, tests/CMakeLists.txt)
#
# Why: every Wine program talks to one server per prefix. Left to themselves, the programs
# started side by side start it on demand, and it ends three seconds after the last one: a
# program started as it ends, or while the first programs are still making the prefix, fails
# before its first line ("chdir to .../server-...: No such file or directory"). And the server
# and the prefix's services, started by a test, keep that test's output pipe open, so ctest
# counts the test as running until they end. One server and its services started here, their
# output on /dev/null, serve the whole run.
set -eu
what=$1
export WINEPREFIX="$2" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=/usr/lib/wine/wineserver

case $what in
prefix)
    if [ ! -e "$WINEPREFIX/.shiftfight-ready" ]; then
        mkdir -p "$WINEPREFIX"
        "$wine" wineboot --init > "$WINEPREFIX/wineboot.log" 2>&1 < /dev/null
        "$server" -w # the prefix is whole once its server has written it out
        touch "$WINEPREFIX/.shiftfight-ready"
    fi
    ;;
start)
    # A server ending on its own (after a build's test discovery) ends first; should another
    # program start one meanwhile, -p finds it running (status 2) and the wait begins again.
    tries=0
    until { "$server" -w && "$server" -p > /dev/null 2>&1 < /dev/null; }; do
        tries=$((tries + 1))
        [ "$tries" -lt 20 ] || { echo "windows-wine: no server of the run's own" >&2; exit 1; }
        sleep 1
    done
    # Its services and desktop, which the first program to need them would start otherwise
    # (holding that program's output open as the server would).
    "$wine" wineboot > /dev/null 2>&1 < /dev/null
    ;;
stop)
    "$server" -k 2> /dev/null || true # ended already: nothing to stop
    "$server" -w
    ;;
*)
    echo "usage: windows-wine.sh prefix|start|stop PREFIX" >&2
    exit 2
    ;;
esac
