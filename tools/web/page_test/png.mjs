// Reads the pixels of an 8-bit RGB or RGBA PNG, as the browser's screenshots are.
import {inflateSync} from 'node:zlib';

export function decodePng(bytes) {
    if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
    let pos = 8;
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (pos < bytes.length) {
        const length = bytes.readUInt32BE(pos);
        const kind = bytes.toString('latin1', pos + 4, pos + 8);
        const body = bytes.subarray(pos + 8, pos + 8 + length);
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8], colour = body[9], interlace = body[12];
            if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
                throw new Error(`unsupported PNG: depth ${depth}, colour type ${
                    colour}, interlace ${interlace}`);
            }
            channels = colour === 2 ? 3 : 4;
        } else if (kind === 'IDAT') {
            data.push(body);
        }
        pos += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = up[i];
            const c = i >= channels ? up[i - channels] : 0;
            let predicted = 0;
            if (filter === 1)
                predicted = a;
            else if (filter === 2)
                predicted = b;
            else if (filter === 3)
                predicted = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b),
                      pc = Math.abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out[i] = (line[i] + predicted) & 0xff;
        }
    }
    return {
        width,
        height,
        // [r, g, b] at a pixel.
        at(x, y) {
            const i = (Math.round(y) * width + Math.round(x)) * channels;
            return [pixels[i], pixels[i + 1], pixels[i + 2]];
        },
        // The opacity at a pixel, 255 where the PNG has no alpha.
        alpha(x, y) {
            return channels === 4 ? pixels[(Math.round(y) * width + Math.round(x)) * 4 + 3] : 255;
        },
    };
}
