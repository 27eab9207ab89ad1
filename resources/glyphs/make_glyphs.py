#!/usr/bin/env python3
"""Draws the foundation's glyph bitmaps (24-bit BMP files); the build names
each as a bitmap resource after its file. Run it again after changing a
glyph:

    python3 resources/glyphs/make_glyphs.py

Check boxes (13 x 13): unchecked, checked and grayed, each plain, pressed
(D) and hot (H), for the office check box (KELMOFC*) and the group box's
caption check box (KELMGRP*). Dataset buttons (16 x 16, magenta is
transparent): first, prior, next, last, insert, delete, edit, post, cancel,
refresh, each enabled and disabled (D).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from bmpwrite import write_bmp24 as write_bmp  # noqa: E402
MAGENTA = (255, 0, 255)


def check_box(state, look):
    # The corner pixel (bottom-left) is the transparent colour: magenta.
    face = {"": (255, 255, 255), "H": (255, 244, 204), "D": (252, 212, 134)}[look]
    border = (28, 81, 128) if look else (85, 85, 85)
    p = [[MAGENTA] * 13 for _ in range(13)]
    for y in range(13):
        for x in range(13):
            if x in (0, 12) or y in (0, 12):
                p[y][x] = border
            else:
                p[y][x] = face
    # Corners stay transparent so the box looks rounded.
    for (x, y) in ((0, 0), (12, 0), (0, 12), (12, 12)):
        p[y][x] = MAGENTA
    if state == "C":
        mark = [(3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)]
        for (x, y) in mark:
            for dy in (0, 1):
                p[y + dy][x] = (33, 33, 33)
    elif state == "G":
        for y in range(4, 9):
            for x in range(4, 9):
                p[y][x] = (120, 160, 90)
    return p


def db_image(kind, disabled):
    ink = (128, 128, 128) if disabled else (0, 0, 128)
    p = [[MAGENTA] * 16 for _ in range(16)]

    def px(x, y, c=None):
        if 0 <= x < 16 and 0 <= y < 16:
            p[y][x] = c or ink

    def tri_left(x0):
        for i in range(5):
            for y in range(8 - i, 9 + i):
                px(x0 + i, y)

    def tri_right(x0):
        for i in range(5):
            for y in range(8 - i, 9 + i):
                px(x0 + 4 - i, y)

    def bar(x):
        for y in range(3, 14):
            px(x, y)
            px(x + 1, y)

    if kind == "FIRST":
        bar(3)
        tri_left(6)
    elif kind == "PRIOR":
        tri_left(5)
    elif kind == "NEXT":
        tri_right(6)
    elif kind == "LAST":
        tri_right(5)
        bar(11)
    elif kind == "INSERT":
        for i in range(3, 13):
            px(i, 8)
            px(i, 7)
            px(8, i)
            px(7, i)
    elif kind == "DELETE":
        for i in range(3, 13):
            px(i, 8)
            px(i, 7)
    elif kind == "EDIT":
        for i in range(3, 13):
            px(i, 15 - i)
            px(i + 1, 15 - i)
    elif kind == "POST":
        for i in range(0, 4):
            px(3 + i, 8 + i)
        for i in range(0, 7):
            px(6 + i, 11 - i)
    elif kind == "CANCEL":
        for i in range(3, 13):
            px(i, i)
            px(i, 15 - i)
    elif kind == "REFRESH":
        for x in range(4, 12):
            px(x, 3)
            px(x, 12)
        for y in range(3, 13):
            px(3, y)
            px(12, y)
        px(12, 3, MAGENTA)
        px(13, 5)
        px(11, 5)
    return p


def main():
    for prefix in ("KELMOFC", "KELMGRP"):
        for state in ("U", "C", "G"):
            for look in ("", "D", "H"):
                name = prefix + state + look
                write_bmp(os.path.join(HERE, name + ".bmp"), check_box(state, look))
    for kind in ("FIRST", "PRIOR", "NEXT", "LAST", "INSERT", "DELETE", "EDIT", "POST", "CANCEL", "REFRESH"):
        for suffix in ("", "D"):
            name = "DBIMG" + kind + suffix
            write_bmp(os.path.join(HERE, name + ".bmp"), db_image(kind, suffix == "D"))


if __name__ == "__main__":
    main()
