// scene_pack.mjs — the page's scene pack (src/platform/web/site_pack.py) read and written by the
// tests: a new build's folder is made by changing a file in it. Written back with literal runs
// only, which the loader reads as it reads the build's own copies.
import { gunzipSync, gzipSync } from 'node:zlib';

// The pack's files, in order: [{ name, bytes }].
export function readPack(gzipped) {
  const b = gunzipSync(gzipped);
  let at = 0;
  const u32 = () => { at += 4; return b.readUInt32LE(at - 4); };
  if (b.toString('latin1', 0, 4) !== 'SFPK') throw new Error('not a scene pack');
  at = 4;
  if (u32() !== 1) throw new Error('a scene pack of another version');
  const list = [];
  for (let n = u32(); n > 0; n--) {
    const length = b[at++];
    const name = b.toString('latin1', at, at + length);
    at += length;
    list.push({ name, size: u32() });
  }
  const out = Buffer.alloc(list.reduce((s, f) => s + f.size, 0));
  let made = 0;
  while (made < out.length) {
    const literals = u32();
    b.copy(out, made, at, at + literals);
    at += literals;
    made += literals;
    const distance = u32();
    for (let copy = u32(); copy > 0; copy--, made++) out[made] = out[made - distance];
  }
  let from = 0;
  return list.map((f) => ({ name: f.name, bytes: out.subarray(from, (from += f.size)) }));
}

export function writePack(files) {
  const parts = [Buffer.from('SFPK', 'latin1'), u32le(1), u32le(files.length)];
  for (const f of files) parts.push(Buffer.from([f.name.length]), Buffer.from(f.name, 'latin1'), u32le(f.bytes.length));
  const all = Buffer.concat(files.map((f) => f.bytes));
  parts.push(u32le(all.length), all, u32le(0), u32le(0));
  return gzipSync(Buffer.concat(parts));
}

function u32le(n) {
  const b = Buffer.alloc(4);
  b.writeUInt32LE(n);
  return b;
}
