#!/usr/bin/env python3
"""Writes small valid scene files as seeds for the scene fuzzer: python3 make_seeds.py DIR"""
import os
import struct
import sys


def scene(images, frames, sequences, background=True):
    """images: list of (w, h, fill); frames: list of (sound, [(image, x, y, depth, size, mirror)]);
    sequences: list of (first_frame, count)."""
    data = b""
    offsets = []
    for w, h, fill in images:
        offsets.append(len(data))
        data += struct.pack("<HH", w, h) + bytes((fill + i) % 7 for i in range(w * h))
    placements = []
    frame_recs = []
    for sound, items in frames:
        frame_recs.append((len(placements), len(items), sound))
        placements.extend(items)
    frame_len = 9 * len(frame_recs)
    pal = bytes(i % 64 for i in range(768))
    bg = bytes(42560) if background else b""
    ft = b"".join(struct.pack("<IBBBH", len(data) + frame_len + 16 * first, n, 0, s, 0)
                  for first, n, s in frame_recs)
    pt = b"".join(struct.pack("<IhhhhHh", offsets[i], x, y, d, sz, 0, m)
                  for i, x, y, d, sz, m in placements)
    st = b"".join(bytes(16) + struct.pack("<Ih6sh", len(data) + 9 * f, n, bytes(6), -1)
                  for f, n in sequences)
    it = b"".join(bytes(16) + struct.pack("<I", o) for o in offsets)
    body = pal + bg + data + ft + pt + st + it
    header = struct.pack("<8I", 32 + len(body), 768, len(bg), len(data), len(ft), len(pt),
                         len(st), len(it))
    return header + body


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seeds = {
        "one.slf": scene([(8, 4, 1)], [(0, [(0, 0, 0, 0, 0, 0)])], [(0, 1)]),
        "mixed.slf": scene([(30, 40, 2), (3, 3, 5), (100, 20, 1)],
                           [(4, [(0, -5, 10, 2, 0, 1), (1, 300, 120, -1, 3, 0)]),
                            (0, [(2, 10, -10, 0, 100, 0), (0, 50, 50, 0, -15, 1)]),
                            (7, [])],
                           [(0, 2), (2, 1), (0, 0), (1, 2)]),
        "nobg.slf": scene([(16, 16, 3)], [(1, [(0, 20, 20, 0, 16, 1)])], [(0, 1)], False),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
