#!/usr/bin/env python3
# icon-pixels.py PNG OUT: writes the pixels of a non-interlaced 16-bit RGBA PNG as the game
# reads its window icon, without a PNG decoder: the rows top to bottom, each pixel four 16-bit
# little-endian words R, G, B, A (Qt's Format_RGBA64 on the systems the game is built for).
# Run it after changing resources/sorobina.png and commit resources/sorobina.rgba64.
import struct
import sys
import zlib

data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, header = 8, b"", None
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunk = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", chunk)
    elif kind == b"IDAT":
        idat += chunk
    pos += 12 + length
width, height, depth, colour, _, _, interlace = header
assert (depth, colour, interlace) == (16, 6, 0), "needs 16-bit RGBA, not interlaced"

stride, step = width * 8, 8
raw = zlib.decompress(idat)
rows, previous = [], bytearray(stride)
for y in range(height):
    kind = raw[y * (stride + 1)]
    row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        left = row[x - step] if x >= step else 0
        up = previous[x]
        corner = previous[x - step] if x >= step else 0
        if kind == 1:
            row[x] = (row[x] + left) & 0xFF
        elif kind == 2:
            row[x] = (row[x] + up) & 0xFF
        elif kind == 3:
            row[x] = (row[x] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
    rows.append(bytes(row))
    previous = row

out = bytearray()
for row in rows:
    for i in range(0, len(row), 2):
        out += bytes((row[i + 1], row[i]))
open(sys.argv[2], "wb").write(out)
