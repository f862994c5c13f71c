#!/bin/sh
# setup-debian.sh — installs the Debian packages shiftfight builds with, if any are missing.
# Uses sudo when not run as root.
set -eu
packages="build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev
libbenchmark-dev desktop-file-utils appstream"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
else
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi
