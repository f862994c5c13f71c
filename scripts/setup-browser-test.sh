#!/bin/sh
# setup-browser-test.sh — installs what the page and its browser test need on Debian 12, if any
# of it is missing, then playwright-core from npm into tests/web (`npm ci`: the version in its
# lock, which runs on Debian's Node 18 as well as on Node 20 and drives Debian's chromium; it
# never downloads a browser of its own). Uses sudo when not run as root.
#
# The packages: emscripten (the page's compiler) with node-acorn (its JavaScript optimizer),
# python3 (emcc and site_pack.py), chromium and xvfb (the test's headless and headed browsers),
# nodejs, and npm when no npm is on PATH (a Node from elsewhere may bring its own; Debian's
# npm would not install beside it).
set -eu
cd "$(dirname "$0")/.."
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
packages="emscripten node-acorn python3 chromium xvfb"
command -v node >/dev/null 2>&1 || packages="$packages nodejs"
command -v npm >/dev/null 2>&1 || packages="$packages npm"
missing=""
for p in $packages; do
    installed "$p" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "setup-browser-test.sh: installing$missing"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 18 ]; then
    echo "setup-browser-test.sh: node $(node --version) is older than playwright-core needs (18)" >&2
    exit 1
fi
(cd tests/web && npm ci --no-audit --no-fund)
