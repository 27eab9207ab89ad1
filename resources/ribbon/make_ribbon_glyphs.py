#!/usr/bin/env python3
"""Draws the ribbon's built-in button pictures; the build names each as a
bitmap resource after its file. Run it again after changing a picture:

    python3 resources/ribbon/make_ribbon_glyphs.py

Every picture has magenta in its bottom-left pixel (and wherever it is to
be left out): the drawers key bitmap pictures on that pixel.

- ATBECCLOSE, ATBECMIN (11 x 11) and ATBECMAX (12 x 12), 8-bit palette: the
  close, minimize and restore glyphs of the MDI child buttons on glass.
- ATBHELP_BTN and ATBHELP_BTN2 (16 x 16), 8-bit palette: the help button,
  plain and on glass (a light ring keeps it readable on dark glass).
- ATBECUP_BTN, ATBECDOWN_BTN and ATBECNCH_BTN (16 x 16), 24-bit: the
  expand/collapse button with the ribbon expanded (arrow up), minimized
  (arrow down) and minimized with the floating ribbon open (a pin).
- OPTIONIND_PIC and OPTIONIND_PICD (9 x 9), 8-bit palette: a group
  caption's option indicator, enabled and disabled.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from bmpwrite import write_bmp8, write_bmp24  # noqa: E402
MAGENTA = (255, 0, 255)


def grid(w, h, value=0):
    return [[value] * w for _ in range(h)]


# ---------------------------------------------------------------------------
# MDI glyphs on glass: dark strokes with a light outline, so that they read
# on any glass colour. Palette: 0 magenta, 1 stroke, 2 outline.

MDI_PALETTE = [MAGENTA, (30, 30, 30), (235, 235, 235)]


def outlined(p):
    h, w = len(p), len(p[0])
    out = [row[:] for row in p]
    for y in range(h):
        for x in range(w):
            if p[y][x] != 0:
                continue
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    yy, xx = y + dy, x + dx
                    if 0 <= yy < h and 0 <= xx < w and p[yy][xx] == 1:
                        out[y][x] = 2
    out[h - 1][0] = 0
    return out


def mdi_close():
    p = grid(11, 11)
    # Two diagonals two pixels thick, mirror images of each other.
    for y in range(2, 9):
        p[y][y] = 1
        p[y][10 - y] = 1
        if y < 8:
            p[y][y + 1] = 1
            p[y][9 - y] = 1
    return outlined(p)


def mdi_min():
    p = grid(11, 11)
    for y in (7, 8):
        for x in range(2, 9):
            p[y][x] = 1
    return outlined(p)


def mdi_restore():
    p = grid(12, 12)

    def box(l, t, r, b):
        for x in range(l, r + 1):
            p[t][x] = 1
            p[t + 1][x] = 1  # the thick title bar
            p[b][x] = 1
        for y in range(t, b + 1):
            p[y][l] = 1
            p[y][r] = 1

    box(4, 1, 10, 6)  # the window behind
    for y in range(4, 11):  # the one in front hides what lies behind it
        for x in range(1, 8):
            p[y][x] = 0
    box(1, 4, 7, 10)
    return outlined(p)


# ---------------------------------------------------------------------------
# Help: a question mark in a blue disc. Palette: 0 magenta, 1 disc,
# 2 disc edge, 3 mark, 4 ring (on glass only).

HELP_PALETTE = [MAGENTA, (70, 130, 220), (35, 85, 165), (255, 255, 255), (250, 250, 250)]

QUESTION = [
    "..####..",
    ".##..##.",
    ".....##.",
    "....##..",
    "...##...",
    "...##...",
    "........",
    "...##...",
]


def help_picture(ring):
    p = grid(16, 16)
    cx = cy = 7.5
    for y in range(16):
        for x in range(16):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= 6.0:
                p[y][x] = 1
            elif d <= 7.0:
                p[y][x] = 2
            elif ring and d <= 7.9:
                p[y][x] = 4
    for j, line in enumerate(QUESTION):
        for i, ch in enumerate(line):
            if ch == "#":
                p[4 + j][4 + i] = 3
    p[15][0] = 0
    return p


# ---------------------------------------------------------------------------
# Expand/collapse (24-bit).

ARROW = (60, 60, 60)
PIN_HEAD = (200, 60, 50)
PIN_NEEDLE = (110, 110, 110)


def rgb_grid():
    return [[MAGENTA] * 16 for _ in range(16)]


def arrow(up):
    p = rgb_grid()
    # A chevron two pixels thick, pointing up (the ribbon folds away) or
    # down (it opens again).
    for i in range(5):
        for t in (0, 1):
            y = (9 - i + t) if up else (6 + i - t)
            p[y][3 + i] = ARROW
            p[y][12 - i] = ARROW
    return p


def pin():
    p = rgb_grid()
    for y in range(2, 8):
        for x in range(6, 11):
            p[y][x] = PIN_HEAD
    for x in range(4, 13):
        p[8][x] = PIN_HEAD
    for y in range(9, 15):
        p[y][8] = PIN_NEEDLE
    return p


# ---------------------------------------------------------------------------
# Option indicator: the corner of a box with an arrow out of it towards the
# bottom right. Palette: 0 magenta, 1 stroke.

def option_indicator():
    p = grid(9, 9)
    for x in range(5):
        p[0][x] = 1
    for y in range(5):
        p[y][0] = 1
    for i in range(3, 8):
        p[i][i] = 1
    for y in range(4, 9):
        p[y][8] = 1
    for x in range(4, 9):
        p[8][x] = 1
    return p


def main():
    out = lambda name: os.path.join(HERE, name + ".bmp")
    write_bmp8(out("ATBECCLOSE"), mdi_close(), MDI_PALETTE)
    write_bmp8(out("ATBECMIN"), mdi_min(), MDI_PALETTE)
    write_bmp8(out("ATBECMAX"), mdi_restore(), MDI_PALETTE)
    write_bmp8(out("ATBHELP_BTN"), help_picture(False), HELP_PALETTE)
    write_bmp8(out("ATBHELP_BTN2"), help_picture(True), HELP_PALETTE)
    write_bmp24(out("ATBECUP_BTN"), arrow(True))
    write_bmp24(out("ATBECDOWN_BTN"), arrow(False))
    write_bmp24(out("ATBECNCH_BTN"), pin())
    write_bmp8(out("OPTIONIND_PIC"), option_indicator(), [MAGENTA, (68, 85, 102)])
    write_bmp8(out("OPTIONIND_PICD"), option_indicator(), [MAGENTA, (168, 168, 168)])


if __name__ == "__main__":
    main()
