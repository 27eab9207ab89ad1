"""Writes the bottom-up, uncompressed BMP files the glyph scripts draw: an
8-bit one with its palette, or a 24-bit one. Pixels are rows from the top,
palette indexes or (r, g, b) triples."""
import struct


def write_bmp8(path, pixels, palette):
    h = len(pixels)
    w = len(pixels[0])
    row = (w + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        data += bytes(pixels[y]) + b"\0" * (row - w)
    pal = bytearray()
    for (r, g, b) in palette:
        pal += bytes((b, g, r, 0))
    pal += b"\0" * (4 * (256 - len(palette)))
    _save(path, w, h, 8, pal, data, 256)


def write_bmp24(path, pixels):
    h = len(pixels)
    w = len(pixels[0])
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for (r, g, b) in pixels[y]:
            line += bytes((b, g, r))
        data += line + b"\0" * (row - w * 3)
    _save(path, w, h, 24, b"", data, 0)


def _save(path, w, h, bits, palette_bytes, data, colours_used):
    off = 14 + 40 + len(palette_bytes)
    header = struct.pack("<2sIHHI", b"BM", off + len(data), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(data), 2835, 2835, colours_used, 0)
    with open(path, "wb") as f:
        f.write(header + info + bytes(palette_bytes) + bytes(data))
