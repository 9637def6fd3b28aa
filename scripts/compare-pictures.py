#!/usr/bin/env python3
"""Compares two PNG pictures pixel by pixel (8-bit RGB or RGBA, not interlaced, as the player's
screenshots are) and says how many pixels differ, by how much at most, and where.

    scripts/compare-pictures.py A.png B.png

Exit code 0 when the pictures are identical, 1 when they differ, 2 when one cannot be read."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("only 8-bit RGB or RGBA pictures without interlacing")
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + guess) & 255
        rows.append(row)
        previous = row
    return width, height, channels, rows


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
    except (OSError, ValueError, TypeError, zlib.error) as error:
        print(f"compare-pictures: {error}", file=sys.stderr)
        return 2
    if a[:3] != b[:3]:
        print(f"different sizes or layouts: {a[:3]} and {b[:3]}")
        return 1
    width, height, channels = a[:3]
    count, worst, box = 0, 0, None
    for y in range(height):
        ra, rb = a[3][y], b[3][y]
        if ra == rb:
            continue
        for x in range(width):
            pa, pb = ra[x * channels:(x + 1) * channels], rb[x * channels:(x + 1) * channels]
            if pa == pb:
                continue
            count += 1
            worst = max(worst, max(abs(p - q) for p, q in zip(pa, pb)))
            box = (x, y, x, y) if box is None else (
                min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    if count == 0:
        print(f"identical ({width} x {height})")
        return 0
    print(f"{count} of {width * height} pixels differ, by at most {worst} a channel, "
          f"within x {box[0]}..{box[2]}, y {box[1]}..{box[3]}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
