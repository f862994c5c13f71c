#!/usr/bin/env python3
"""site_pack.py — writes the page's folder from what emscripten made: the game's code and the six
scene files gzipped, so that a server that does not compress still sends little, and index.html
with the loader (web/loader.js) in place of the shell's script placeholder, and in the loader the
speaker's AudioWorklet source (web_audio_worklet.js), which the page loads as a Blob URL.

The scene files go into one pack, gzipped: a header naming each file and its size, then their
bytes as runs of literal bytes and copies of bytes already written. The copies reach back
further than gzip's 32 KB window: the six files share much of their art (the hero's pictures
are in every opponent's file), which gzip alone would send again for each. The loader undoes
both (DecompressionStream, then the copies) and writes the files before the game starts.

Pack (before gzip), little-endian: "SFPK", u32 version 1, u32 file count; per file a u8 name
length, the name, a u32 size; then, until every file's bytes are made, records of u32 literal
count, the literal bytes, u32 distance back, u32 copy length (0 and 0 for no copy).

usage: site_pack.py --shell index.html --loader loader.js --worklet web_audio_worklet.js
                    --js index.js --wasm index.wasm --out DIR SCENE...
"""
import argparse
import gzip
import hashlib
import json
import os
import struct
import sys

Block = 128           # copies are found by whole blocks of this many bytes
Window = 32768        # gzip finds repeats this near by itself
OldFiles = ['index.js', 'index.wasm', 'index.data']  # an earlier page's files


def pack_scenes(files):
    header = bytearray(b'SFPK' + struct.pack('<II', 1, len(files)))
    data = bytearray()
    for path in files:
        name = os.path.basename(path).encode('ascii')
        with open(path, 'rb') as f:
            content = f.read()
        header += struct.pack('<B', len(name)) + name + struct.pack('<I', len(content))
        data += content
    data = bytes(data)
    seen = {}      # a block's bytes -> the first place it starts (a multiple of Block)
    indexed = 0
    records = bytearray()
    literals_from = 0
    i = 0
    while i < len(data):
        while indexed + Block <= i:
            seen.setdefault(data[indexed:indexed + Block], indexed)
            indexed += Block
        j = seen.get(data[i:i + Block]) if i + Block <= len(data) else None
        if j is None or i - j <= Window:
            i += 1
            continue
        length = Block
        while i + length < len(data) and data[j + length] == data[i + length]:
            length += 1
        # The copy also takes the literals just before it that match.
        while i > literals_from and j > 0 and data[j - 1] == data[i - 1]:
            i -= 1
            j -= 1
            length += 1
        records += struct.pack('<I', i - literals_from) + data[literals_from:i]
        records += struct.pack('<II', i - j, length)
        i += length
        literals_from = i
    if literals_from < len(data) or not records:
        records += struct.pack('<I', len(data) - literals_from) + data[literals_from:]
        records += struct.pack('<II', 0, 0)
    return bytes(header + records)


def write(path, content):
    temporary = path + '.part'
    with open(temporary, 'wb') as f:
        f.write(content)
    os.replace(temporary, path)


def gz(content):
    # mtime 0: the same build gives the same bytes.
    return gzip.compress(content, compresslevel=9, mtime=0)


def main():
    parser = argparse.ArgumentParser()
    for option in ('shell', 'loader', 'worklet', 'js', 'wasm', 'out'):
        parser.add_argument('--' + option, required=True)
    parser.add_argument('scenes', nargs='+')
    a = parser.parse_args()
    os.makedirs(a.out, exist_ok=True)
    made = {}
    with open(a.js, 'rb') as f:
        made['index.js.gz'] = gz(f.read())
    with open(a.wasm, 'rb') as f:
        made['index.wasm.gz'] = gz(f.read())
    made['scenes.pack.gz'] = gz(pack_scenes(a.scenes))
    for name, content in made.items():
        write(os.path.join(a.out, name), content)
    # The loader knows each file's size, for its progress bar when a server sends no length, and
    # the build's fingerprint.
    version = hashlib.sha256(b''.join(made[n] for n in sorted(made))).hexdigest()[:16]
    sizes = json.dumps({n: len(c) for n, c in sorted(made.items())}, separators=(',', ':'))
    with open(a.worklet, encoding='utf-8') as f:
        worklet = json.dumps(f.read()).replace('</', '<\\/')  # never ends the script element
    with open(a.loader, encoding='utf-8') as f:
        loader = f.read().replace('{{{ FILES }}}', sizes).replace('{{{ VERSION }}}', version)
        loader = loader.replace('{{{ WORKLET }}}', worklet)
    with open(a.shell, encoding='utf-8') as f:
        shell = f.read()
    if '{{{ SCRIPT }}}' not in shell:
        sys.exit('site_pack.py: the shell has no {{{ SCRIPT }}} placeholder')
    page = shell.replace('{{{ SCRIPT }}}', '<script>\n' + loader + '</script>')
    # The downloads start while the page is still being read (the loader's fetches take them
    # over), as a script element in the page would.
    preload = ''.join('<link rel="preload" href="%s" as="fetch" crossorigin>\n' % n for n in sorted(made))
    page = page.replace('<head>\n', '<head>\n' + preload, 1)
    write(os.path.join(a.out, 'index.html'), page.encode('utf-8'))
    for old in OldFiles:
        if os.path.exists(os.path.join(a.out, old)):
            os.remove(os.path.join(a.out, old))


if __name__ == '__main__':
    main()
