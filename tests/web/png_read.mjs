// png_read.mjs — reads the headless runner's PNG snapshots (8-bit indexed, RGB or RGBA, not
// interlaced) into RGBA bytes, so the browser test can compare them with the page's canvas.
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

export function readPng(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  for (let i = 0; i < 8; i++) {
    if (bytes[i] !== signature[i]) throw new Error('not a PNG file');
  }
  let at = 8, width = 0, height = 0, channels = 0, indexed = false;
  let palette = null;
  const data = [];
  while (at + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 3 && colour !== 6) || interlace !== 0) {
        throw new Error('only 8-bit indexed, RGB or RGBA PNG files without interlace are read here');
      }
      indexed = colour === 3;
      channels = colour === 2 ? 3 : colour === 3 ? 1 : 4;
    } else if (type === 'PLTE') {
      palette = Buffer.from(body);
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) throw new Error('PNG data too short');
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) v += paeth(a, b, c);
      else if (filter !== 0) throw new Error('unknown PNG filter ' + filter);
      out[x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  if (indexed) {
    if (!palette) throw new Error('an indexed PNG without a palette');
    for (let i = 0; i < width * height; i++) {
      const c = rows[i];
      if (3 * c + 2 >= palette.length) throw new Error('a PNG colour outside its palette');
      rgba[4 * i] = palette[3 * c];
      rgba[4 * i + 1] = palette[3 * c + 1];
      rgba[4 * i + 2] = palette[3 * c + 2];
      rgba[4 * i + 3] = 255;
    }
    return { width, height, rgba };
  }
  for (let i = 0; i < width * height; i++) {
    rgba[4 * i] = rows[channels * i];
    rgba[4 * i + 1] = rows[channels * i + 1];
    rgba[4 * i + 2] = rows[channels * i + 2];
    rgba[4 * i + 3] = channels === 4 ? rows[channels * i + 3] : 255;
  }
  return { width, height, rgba };
}
