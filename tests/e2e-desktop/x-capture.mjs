// Pictures of a window taken from the X server (xwd), as a person would see it, and written as
// PNG. WebKitWebDriver's own screenshot asks the page for a composited frame, which a page drawn
// without compositing does not make after a native drag or in a transparent window.
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { crc32, deflateSync } from "node:zlib";

const run = promisify(execFile);

/** The fields of an XWD header that this reader needs, by their 32-bit slot. */
const FIELD = {
  headerSize: 0,
  format: 2,
  width: 4,
  height: 5,
  byteOrder: 7,
  bitsPerPixel: 11,
  bytesPerLine: 12,
  redMask: 14,
  greenMask: 15,
  blueMask: 16,
  colors: 19,
};
const Z_PIXMAP = 2;
const COLOR_SIZE = 12;

/** Reads the 8-bit value of `mask`'s bits from a pixel. */
function channelOf(mask) {
  const shift = 31 - Math.clz32(mask & -mask);
  const scale = 255 / (2 ** (32 - Math.clz32(mask >>> shift)) - 1);
  return (pixel) => Math.round(((pixel & mask) >>> shift) * scale);
}

/** RGB rows of a true-colour XWD dump (24 or 32 bits a pixel). */
export function xwdToRgb(dump) {
  const field = (name) => dump.readUInt32BE(FIELD[name] * 4);
  if (field("format") !== Z_PIXMAP) throw new Error("xwd: not a ZPixmap dump");
  const width = field("width");
  const height = field("height");
  const bytes = field("bitsPerPixel") / 8;
  if (bytes !== 3 && bytes !== 4) throw new Error(`xwd: ${bytes * 8} bits a pixel`);
  const channels = [field("redMask"), field("greenMask"), field("blueMask")].map(channelOf);
  const lineLength = field("bytesPerLine");
  const start = field("headerSize") + field("colors") * COLOR_SIZE;
  const littleEndian = field("byteOrder") === 0;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = start + y * lineLength + x * bytes;
      const pixel = littleEndian ? dump.readUIntLE(at, bytes) : dump.readUIntBE(at, bytes);
      const out = (y * width + x) * 3;
      for (let c = 0; c < 3; c++) rgb[out + c] = channels[c](pixel);
    }
  }
  return { width, height, rgb };
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

/** An 8-bit RGB PNG of `rgb` rows. */
export function encodePng({ width, height, rgb }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (width * 3 + 1));
  for (let y = 0; y < height; y++) {
    rgb.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

/** A PNG of what the X window `windowId` shows now. */
export async function captureWindow(windowId) {
  const { stdout } = await run("xwd", ["-silent", "-id", String(windowId)], {
    encoding: "buffer",
    maxBuffer: 64 * 1024 * 1024,
  });
  return encodePng(xwdToRgb(stdout));
}
