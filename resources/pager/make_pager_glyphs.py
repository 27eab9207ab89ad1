#!/usr/bin/env python3
"""Draws the office pager's built-in button pictures (8-bit palette BMP
files of three colours); the build puts each into the programs as an RCDATA
resource named after its file. Run it again after changing a picture:

    python3 resources/pager/make_pager_glyphs.py

White chevrons (three pixels thick) with a one-pixel outline on a
background colour that also fills the bottom-left pixel, so that drawers
keying BMP pictures on that pixel show the background as transparent.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from bmpwrite import write_bmp8  # noqa: E402
WHITE, OUTLINE, BACK = 0, 1, 2
PALETTE = [(255, 255, 255), (132, 123, 66), (239, 239, 222)]


def write_bmp(path, pixels):
    write_bmp8(path, pixels, PALETTE)

def blank(w, h):
    return [[BACK] * w for _ in range(h)]


def outline(p):
    h, w = len(p), len(p[0])
    out = [row[:] for row in p]
    for y in range(h):
        for x in range(w):
            if p[y][x] != BACK:
                continue
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    yy, xx = y + dy, x + dx
                    if 0 <= yy < h and 0 <= xx < w and p[yy][xx] == WHITE:
                        out[y][x] = OUTLINE
    out[h - 1][0] = BACK
    return out


def chevron_right(p, x0, top, height):
    # Point at the middle row: a band three pixels thick.
    mid = top + height // 2
    for y in range(top, top + height):
        d = abs(y - mid)
        for t in range(3):
            x = x0 + (height // 2 - d) + t - 1
            if 0 <= x < len(p[0]):
                p[y][x] = WHITE


def mirror_x(p):
    return [list(reversed(row)) for row in p]


def transpose(p):
    return [list(col) for col in zip(*p)]


def right(w=9, h=9):
    p = blank(w, h)
    chevron_right(p, 3, 1, 7)
    return outline(p)


def double_right(w=16, h=9):
    p = blank(w, h)
    chevron_right(p, 3, 1, 7)
    chevron_right(p, 9, 1, 7)
    return outline(p)


def down_rows_1_to_7():
    p = transpose([row[:] for row in blank(9, 9)])
    q = blank(9, 9)
    chevron_right(q, 2, 1, 7)
    q = transpose(q)
    return outline(q)


def list_chevron():
    # A down chevron in the lower seven rows.
    q = blank(9, 9)
    chevron_right(q, 3, 1, 7)
    q = transpose(q)
    return outline(q)


def cross():
    p = blank(9, 9)
    for i in range(1, 8):
        for t in (0, 1):
            if i + t < 9:
                p[i][i + t - (1 if t else 0)] = WHITE
                p[i][8 - i] = WHITE
    return outline(p)


def main():
    pics = {
        "KELMAONEXT": right(),
        "KELMAOPREV": mirror_x(right()),
        "KELMAOLAST": double_right(),
        "KELMAOFIRST": mirror_x(double_right()),
        "KELMAOLIST": list_chevron(),
        "KELMAOCLOSE": cross(),
        "KELMAODOWN": down_rows_1_to_7(),
        "KELMAOUP": list(reversed(down_rows_1_to_7())),
        "KELMAODOWNLAST": transpose(double_right()),
        "KELMAOUPFIRST": list(reversed(transpose(double_right()))),
    }
    for name, p in pics.items():
        # Every picture keeps the background in its bottom-left pixel.
        p[len(p) - 1][0] = BACK
        write_bmp(os.path.join(HERE, name + ".bmp"), p)


if __name__ == "__main__":
    main()
