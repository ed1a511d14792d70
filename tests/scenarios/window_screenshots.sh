#!/usr/bin/env bash
# The real drawing of the play screen, offscreen: the field reads black, mid-grey and white as
# the gradient scrollbar is dragged to 0, 0.5 and 1, at two window sizes; the hills' ground band
# has no seam where its repeats meet; the first presented frame is logged once.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

shoot() {  # WIDTH HEIGHT
    local size="$1x$2"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data_$size" \
        --set "window.width=$1" --set "window.height=$2" --screen Game --script - \
        >"$tmp/out_$size" 2>"$tmp/err_$size" <<EOF_SCRIPT ||
# Past the first level's lesson, which holds the scrollbar.
set pref TutorialIsDone_SaveKey0 int 1
load Game
frames 2
drag GradientScrollbar 0
frames 2
screenshot $tmp/${size}_0.png
drag GradientScrollbar 0.5
frames 2
screenshot $tmp/${size}_0.5.png
drag GradientScrollbar 1
frames 2
screenshot $tmp/${size}_1.png
EOF_SCRIPT
        fail "the $size run failed: $(cat "$tmp/err_$size")"
    [ "$(grep -c '^first frame presented after [0-9]* ms$' "$tmp/data_$size/log.txt")" -eq 1 ] ||
        fail "the $size run did not log its first presented frame once: $(cat "$tmp/data_$size/log.txt")"
}

shoot 1280 720
shoot 1920 1080

python3 - "$tmp" <<'PY' || fail "the screenshots do not show the grey levels"
import struct, sys, zlib

def decode(path):
    """Rows of (r, g, b) from an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows

failures = []
for width, height in ((1280, 720), (1920, 1080)):
    for level, grey in (("0", 0), ("0.5", 128), ("1", 255)):
        name = f"{width}x{height}_{level}.png"
        w, h, rows = decode(f"{sys.argv[1]}/{name}")
        if (w, h) != (width, height):
            failures.append(f"{name} is {w}x{h}")
            continue
        # Open field: right of the hero, under the clouds, over the hills.
        for fx, fy in ((0.85, 0.6), (0.55, 0.66)):
            pixel = rows[int(h * fy)][int(w * fx)]
            if any(abs(c - grey) > 6 for c in pixel):
                failures.append(f"{name} at ({fx}, {fy}) is {pixel}, not grey {grey}")
        # The hills' ground band is one colour across: a seam would stand out as a column.
        band = [rows[int(h * 0.95)][x] for x in range(int(w * 0.3), w)]
        spread = max(max(p) for p in band) - min(min(p) for p in band)
        if spread > 2:
            failures.append(f"{name}: the ground band varies by {spread}")
if failures:
    sys.exit("\n".join(failures))
PY
echo "window screenshots: 12 spots and 6 ground bands as expected"
