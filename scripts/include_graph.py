#!/usr/bin/env python3
"""include_graph.py — holds the shape of src/: no two modules include each other, however far
round (a header and its source are one module), and no folder includes a folder above it.

    scripts/include_graph.py [--edges]     (from the repository's root; exit status 1 on a fault)

The folders from the top down, as HACKING.md draws them (LAYERS); a folder may include its own
files and any folder on a lower layer.
"""
import os
import re
import sys

SRC = "src"
# Lower number: lower layer. Folders on one layer may not include each other. The scene format
# and the blitters (scene/, gfx/) need no platform but its interface, and the session journal
# names and hashes the scene files, so they sit beneath the journal, the port and the backends.
LAYERS = {
    "": 12,  # the programs' entries (main_*.cpp) and their glue
    "game": 11,
    "input": 10, "sound": 10,
    "platform/sdl": 9, "platform/web": 9, "platform/headless": 9,
    "platform/port": 8,
    "session": 7,
    "scene": 6,
    "gfx": 5,
    "platform/capture": 4, "platform/asan": 4,
    "platform/pc": 3,
    "platform/host": 2,
    "platform": 1,  # platform.h: the interface the game sees
    "common": 0,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def modules():
    found = {}
    for root, _, files in os.walk(SRC):
        for name in files:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(root, name)
                module = os.path.splitext(os.path.relpath(path, SRC))[0]
                found.setdefault(module, []).append(path)
    return found


def folder(module):
    return os.path.dirname(module)


def main():
    mods = modules()
    edges = {m: set() for m in mods}
    for module, paths in mods.items():
        for path in paths:
            with open(path, encoding="utf-8") as f:
                for inc in INCLUDE.findall(f.read()):
                    target = os.path.splitext(inc)[0]
                    if target in mods and target != module:
                        edges[module].add(target)
    faults = 0
    if "--edges" in sys.argv:
        for m in sorted(edges):
            for t in sorted(edges[m]):
                print(f"{m} -> {t}")
    # Folders: never upwards, never sideways between folders of one layer.
    for m, targets in sorted(edges.items()):
        for t in sorted(targets):
            fm, ft = folder(m), folder(t)
            if fm == ft:
                continue
            if fm not in LAYERS or ft not in LAYERS:
                print(f"{m} -> {t}: folder {fm if fm not in LAYERS else ft!r} has no layer")
                faults += 1
            elif LAYERS[ft] >= LAYERS[fm]:
                print(f"{m} -> {t}: {fm or 'src'} includes {ft}, which is not below it")
                faults += 1
    # Modules: cycles (Tarjan's strongly connected components).
    index, low, stack, on, comps = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                comps.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    for comp in comps:
        print("a cycle of includes: " + " <-> ".join(comp))
        faults += 1
    if faults:
        return 1
    print(f"include_graph.py: {len(mods)} modules, no cycle, every folder includes only below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
