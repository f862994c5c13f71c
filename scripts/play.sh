#!/bin/sh
# play.sh — installs a build's scene files into the player's data folder and runs the game there.
#
#   scripts/play.sh [BUILD_DIR]     (default: build)
#
# The folder is $XDG_DATA_HOME/shiftfight, or ~/.local/share/shiftfight. Saved high scores in an
# installed fin.slf are carried into the new one (slftool install).
set -eu
build=${1:-build}
case "${XDG_DATA_HOME:-}" in
/*) data_home=$XDG_DATA_HOME ;;
*) data_home=$HOME/.local/share ;; # unset, empty or relative: the default
esac
dest=$data_home/shiftfight
"$build/tools/slftool/slftool" install "$build/data" "$dest"
game=$(cd "$build" && pwd)/shiftfight
cd "$dest"
exec "$game"
