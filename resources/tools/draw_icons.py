#!/usr/bin/env python3
"""Draws the editor's toolbar images as small vector scenes and writes them as PNG files.

Each image is described on a 16 x 15 grid (x to the right, y downwards, pixel edges on whole
numbers) and rasterised with 4 x 4 supersampling at 1x (16 x 15) and 2x (32 x 30). Straight
edges are placed on whole or half numbers so that they stay sharp at 1x. Only the standard
library is used, so the images can be rebuilt on any machine:

    python3 resources/tools/draw_icons.py resources

It writes resources/icons/toolbar/NN-name.png and NN-name@2x.png (NN is the image's 1-based
place in the toolbar's image order), the program icon resources/icons/program/orvantix-S.png
(S = 16, 32, 48, 64, 128, 256; the editor compiles in the first four, the install puts all six
into the desktop's icon theme) and the resource list resources/toolbar.qrc, which the Qt layer
compiles in under :/toolbar/NN.png (and NN@2x.png), so the code needs only the index, and
:/program/orvantix-S.png.
"""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 16, 15
SUPERSAMPLING = 4

# A small palette keeps the set coherent.
INK = (40, 44, 52)
GREY = (118, 124, 134)
LIGHT = (220, 224, 230)
WHITE = (255, 255, 255)
BLUE = (38, 110, 200)
SKY = (120, 180, 235)
DARK_BLUE = (24, 70, 140)
GREEN = (60, 160, 70)
RED = (215, 45, 40)
DARK_RED = (150, 20, 20)
YELLOW = (245, 200, 60)
ORANGE = (235, 140, 40)
FOLDER = (240, 190, 70)
FOLDER_DARK = (190, 135, 30)
SEPIA = (170, 120, 70)
SEPIA_LIGHT = (225, 190, 140)


# ---------------------------------------------------------------- shapes (coverage tests)

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    inner, outer = (r - width / 2) ** 2, (r + width / 2) ** 2
    return lambda x, y: inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer


def arc(cx, cy, r, width, start_deg, end_deg):
    """Part of a ring, angles in degrees counter-clockwise from the +x axis (screen y down)."""
    band = ring(cx, cy, r, width)

    def inside(x, y):
        if not band(x, y):
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        lo, hi = start_deg % 360, end_deg % 360
        return lo <= angle <= hi if lo <= hi else angle >= lo or angle <= hi
    return inside


def segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    half2 = (width / 2) ** 2

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= half2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def frame(x0, y0, x1, y1, width=1.0):
    return minus(rect(x0, y0, x1, y1), rect(x0 + width, y0 + width, x1 - width, y1 - width))


# ---------------------------------------------------------------- canvas

class Icon:
    def __init__(self, scale, width=WIDTH, height=HEIGHT):
        self.scale = scale
        self.w, self.h = width * scale, height * scale
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * self.w for _ in range(self.h)]

    def fill(self, shape, colour, opacity=1.0):
        n = SUPERSAMPLING
        for py in range(self.h):
            for px in range(self.w):
                hits = 0
                for sy in range(n):
                    y = (py + (sy + 0.5) / n) / self.scale
                    for sx in range(n):
                        if shape((px + (sx + 0.5) / n) / self.scale, y):
                            hits += 1
                if hits:
                    self._blend(px, py, colour, opacity * hits / (n * n))

    def _blend(self, px, py, colour, alpha):
        r, g, b, a = self.pixels[py][px]
        out = alpha + a * (1 - alpha)
        mix = [(c * alpha + old * a * (1 - alpha)) / out for c, old in zip(colour, (r, g, b))]
        self.pixels[py][px] = (mix[0], mix[1], mix[2], out)

    def png(self):
        rows = b"".join(
            b"\x00" + bytes(
                v for (r, g, b, a) in row
                for v in (round(r), round(g), round(b), round(a * 255)))
            for row in self.pixels)
        return encode_png(self.w, self.h, rows)


def encode_png(width, height, raw_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw_rows, 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- pieces used by several images

DIGITS = {  # 3 x 5 pixel font
    "1": ["010", "110", "010", "010", "111"],
    "3": ["111", "001", "011", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "x": ["000", "101", "010", "101", "000"],
    ":": ["0", "1", "0", "1", "0"],
}


def text(icon, string, x0, y0, colour):
    """Draws with the 5-pixel font; one blank column between glyphs."""
    x = x0
    for ch in string:
        glyph = DIGITS[ch]
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == "1":
                    icon.fill(rect(x + col, y0 + row, x + col + 1, y0 + row + 1), colour)
        x += len(glyph[0]) + 1


def landscape(icon, x0, y0, x1, y1, sky=SKY, hill=GREEN, sun=YELLOW, border=INK):
    """A small photograph: sky, hills and sun, with a one-pixel border unless border is None."""
    icon.fill(rect(x0, y0, x1, y1), sky)
    icon.fill(polygon([(x0, y1), (x0, y1 - 4), (x0 + 4, y1 - 7), (x0 + 8, y1 - 4),
                       (x1 - 3, y1 - 6), (x1, y1 - 4), (x1, y1)]), hill)
    icon.fill(disc(x1 - 3.5, y0 + 3, 1.6), sun)
    if border is not None:
        icon.fill(frame(x0 - 1, y0 - 1, x1 + 1, y1 + 1), border)


def sparkle(icon, cx, cy):
    """The four-pointed star that marks a corrected picture."""
    icon.fill(polygon([(cx, cy - 3.5), (cx + 0.9, cy - 0.9), (cx + 3.5, cy), (cx + 0.9, cy + 0.9),
                       (cx, cy + 3.5), (cx - 0.9, cy + 0.9), (cx - 3.5, cy),
                       (cx - 0.9, cy - 0.9)]), ORANGE)


def curved_arrow(icon, clockwise, cx=8, cy=7.5, r=4.8, colour=BLUE):
    """A ring arrow; the head sits at the end of the arc and points along the turn."""
    start, end = (10, 215) if clockwise else (-35, 170)
    icon.fill(arc(cx, cy, r, 2, start, end), colour)
    head = math.radians(start if clockwise else end)
    travel = -1 if clockwise else 1
    px, py = cx + r * math.cos(head), cy - r * math.sin(head)
    tx, ty = travel * -math.sin(head), travel * -math.cos(head)
    nx, ny = math.cos(head), -math.sin(head)
    icon.fill(polygon([(px + tx * 3.0, py + ty * 3.0),
                       (px + nx * 2.6 - tx * 0.4, py + ny * 2.6 - ty * 0.4),
                       (px - nx * 2.6 - tx * 0.4, py - ny * 2.6 - ty * 0.4)]), colour)


def dashed_frame(icon, x0, y0, x1, y1, colour=INK):
    for x in range(x0, x1):
        for y in (y0, y1 - 1):
            if (x + y) % 3 != 2:
                icon.fill(rect(x, y, x + 1, y + 1), colour)
    for y in range(y0 + 1, y1 - 1):
        for x in (x0, x1 - 1):
            if (x + y) % 3 != 2:
                icon.fill(rect(x, y, x + 1, y + 1), colour)


def photo_print(icon, label):
    icon.fill(rect(1, 2, 15, 13), WHITE)
    icon.fill(frame(1, 2, 15, 13), DARK_BLUE)
    icon.fill(rect(2, 3, 14, 5), SKY)
    text(icon, label, 3, 6, INK)


# ---------------------------------------------------------------- the images, in strip order

def previous(icon):
    icon.fill(polygon([(1.5, 7.5), (8, 1.5), (8, 5), (14.5, 5), (14.5, 10), (8, 10),
                       (8, 13.5)]), BLUE)
    icon.fill(polygon([(3.5, 7.5), (7, 4.3), (7, 6), (13.5, 6), (13.5, 7.5)]), SKY)


def next_image(icon):
    icon.fill(polygon([(14.5, 7.5), (8, 1.5), (8, 5), (1.5, 5), (1.5, 10), (8, 10),
                       (8, 13.5)]), BLUE)
    icon.fill(polygon([(12.5, 7.5), (9, 4.3), (9, 6), (2.5, 6), (2.5, 7.5)]), SKY)


def open_file(icon):
    icon.fill(polygon([(1, 3), (5, 3), (6, 4), (12, 4), (12, 13), (1, 13)]), FOLDER_DARK)
    icon.fill(polygon([(3.5, 7), (15.5, 7), (12.5, 13), (1, 13)]), FOLDER)
    icon.fill(segment(9, 2, 13.5, 2, 1.2), GREEN)
    icon.fill(polygon([(12.5, 0.2), (15.3, 2), (12.5, 3.8)]), GREEN)


def save_as(icon):
    icon.fill(polygon([(1, 1), (13, 1), (15, 3), (15, 14), (1, 14)]), DARK_BLUE)
    icon.fill(rect(4, 1, 12, 6), LIGHT)
    icon.fill(rect(9, 2, 11, 5), DARK_BLUE)
    icon.fill(rect(3, 8, 13, 14), WHITE)
    icon.fill(rect(4, 10, 12, 11), GREY)
    icon.fill(rect(4, 12, 10, 13), GREY)


def print_picture(icon):
    icon.fill(rect(4, 1, 12, 6), WHITE)
    icon.fill(frame(4, 1, 12, 6), GREY)
    icon.fill(rect(1, 5, 15, 11), GREY)
    icon.fill(rect(2, 6, 14, 7), LIGHT)
    icon.fill(rect(12, 8, 14, 9), GREEN)
    icon.fill(rect(4, 9, 12, 14), WHITE)
    icon.fill(frame(4, 9, 12, 14), INK)
    icon.fill(rect(5, 11, 11, 12), SKY)


def revert(icon):
    icon.fill(rect(1, 3, 3, 12), RED)
    icon.fill(polygon([(3, 7.5), (9, 2.5), (9, 12.5)]), RED)
    icon.fill(polygon([(8.5, 7.5), (14.5, 2.5), (14.5, 12.5)]), RED)


def undo(icon):
    icon.fill(arc(8.5, 9, 5, 2, -90, 90), BLUE)
    icon.fill(rect(4.5, 3, 8.5, 5), BLUE)
    icon.fill(rect(4.5, 13, 8.5, 15), BLUE)
    icon.fill(polygon([(0.5, 4), (5, 0), (5, 8)]), BLUE)


def redo(icon):
    icon.fill(arc(7.5, 9, 5, 2, 90, 270), BLUE)
    icon.fill(rect(7.5, 3, 11.5, 5), BLUE)
    icon.fill(rect(7.5, 13, 11.5, 15), BLUE)
    icon.fill(polygon([(15.5, 4), (11, 0), (11, 8)]), BLUE)


def fit_to_window(icon):
    icon.fill(frame(0, 0, 16, 15), INK)
    icon.fill(rect(4, 4, 12, 11), SKY)
    icon.fill(frame(4, 4, 12, 11), DARK_BLUE)
    for (ox, oy, dx, dy) in ((2, 2, 1, 1), (14, 2, -1, 1), (2, 13, 1, -1), (14, 13, -1, -1)):
        icon.fill(polygon([(ox - dx * 0.5, oy - dy * 0.5), (ox + dx * 3.2, oy - dy * 0.5),
                           (ox - dx * 0.5, oy + dy * 3.2)]), BLUE)


def original_size(icon):
    icon.fill(rect(0, 1, 16, 14), WHITE)
    icon.fill(frame(0, 1, 16, 14), INK)
    text(icon, "1:1", 4, 5, DARK_BLUE)


def view_original(icon):
    # An old print in sepia: the picture as it was loaded, still clearly not greyed out.
    landscape(icon, 2, 3, 14, 12, sky=SEPIA_LIGHT, hill=SEPIA, sun=WHITE, border=INK)


def view_modified(icon):
    landscape(icon, 2, 3, 14, 12)
    sparkle(icon, 12.5, 3.5)


def magnifying_glass(icon):
    icon.fill(disc(6, 6, 4.2), (200, 230, 250))
    icon.fill(ring(6, 6, 4.2, 1.6), INK)
    icon.fill(segment(9.5, 9.5, 14, 14, 2.6), FOLDER_DARK)


def rotate_left(icon):
    icon.fill(rect(5, 5, 11, 10), LIGHT)
    icon.fill(frame(5, 5, 11, 10), GREY)
    curved_arrow(icon, clockwise=False)


def rotate_right(icon):
    icon.fill(rect(5, 5, 11, 10), LIGHT)
    icon.fill(frame(5, 5, 11, 10), GREY)
    curved_arrow(icon, clockwise=True)


def auto_balance(icon):
    icon.fill(rect(1, 6, 4, 14), RED)
    icon.fill(rect(5, 6, 8, 14), GREEN)
    icon.fill(rect(9, 6, 12, 14), BLUE)
    icon.fill(rect(0, 14, 13, 15), INK)
    sparkle(icon, 12.5, 3.5)
    icon.fill(rect(1, 3, 12, 4), GREY)


def manual_balance(icon):
    for y, colour, knob in ((2, RED, 10), (7, GREEN, 4), (12, BLUE, 8)):
        icon.fill(rect(1, y, 15, y + 1), colour)
        icon.fill(rect(knob - 1.5, y - 1.5, knob + 1.5, y + 2.5), INK)
        icon.fill(rect(knob - 0.5, y - 0.5, knob + 0.5, y + 1.5), WHITE)


NOISE = [(2, 3), (6, 2), (4, 6), (8, 5), (3, 10), (7, 9), (5, 12), (9, 11), (2, 7)]


def auto_noise_reduction(icon):
    icon.fill(rect(1, 1, 13, 14), SKY)
    icon.fill(rect(7, 1, 13, 14), (150, 200, 240))
    for x, y in NOISE:
        if x < 7:
            icon.fill(rect(x, y, x + 1, y + 1), WHITE if (x + y) % 2 else DARK_BLUE)
    icon.fill(frame(1, 1, 13, 14), INK)
    sparkle(icon, 13, 9.5)


def manual_noise_reduction(icon):
    icon.fill(rect(1, 1, 15, 10), SKY)
    for x, y in NOISE:
        if y < 9:
            icon.fill(rect(x + 3, y, x + 4, y + 1), WHITE if (x + y) % 2 else DARK_BLUE)
    icon.fill(frame(1, 1, 15, 10), INK)
    icon.fill(rect(1, 12, 15, 13), GREY)
    icon.fill(rect(8.5, 10.5, 11.5, 14.5), INK)
    icon.fill(rect(9.5, 11.5, 10.5, 13.5), WHITE)


def black_and_white_sepia(icon):
    for i in range(7):
        level = 40 + i * 33
        icon.fill(rect(1, 1 + i * 2, 8, 3 + i * 2), (level, level, level))
        tone = (min(255, level + 45), min(255, level + 18), max(0, level - 25))
        icon.fill(rect(8, 1 + i * 2, 15, 3 + i * 2), tone)
    icon.fill(frame(0, 0, 16, 15), INK)


def resize(icon):
    icon.fill(frame(0, 0, 16, 15), GREY)
    icon.fill(rect(1, 7, 8, 14), SKY)
    icon.fill(frame(1, 7, 8, 14), DARK_BLUE)
    icon.fill(segment(6, 9, 12, 3, 1.5), INK)
    icon.fill(polygon([(14, 1), (14, 6.5), (8.5, 1)]), INK)


def red_eye_correction(icon):
    eye = polygon([(0.5, 7.5), (3, 4), (8, 2.5), (13, 4), (15.5, 7.5), (13, 11), (8, 12.5),
                   (3, 11)])
    icon.fill(eye, WHITE)
    icon.fill(disc(8, 7.5, 3.6), RED)
    icon.fill(disc(8, 7.5, 1.6), DARK_RED)
    icon.fill(disc(9.2, 6.3, 0.8), WHITE)
    icon.fill(minus(eye, polygon([(1.6, 7.5), (3.6, 4.9), (8, 3.6), (12.4, 4.9), (14.4, 7.5),
                                  (12.4, 10.1), (8, 11.4), (3.6, 10.1)])), INK)


def crop(icon):
    icon.fill(rect(3, 0, 5, 12), INK)
    icon.fill(rect(3, 10, 16, 12), INK)
    icon.fill(rect(0, 3, 13, 5), GREY)
    icon.fill(rect(11, 3, 13, 15), GREY)
    icon.fill(rect(5, 5, 11, 10), SKY)


def select(icon):
    dashed_frame(icon, 1, 1, 15, 14)
    icon.fill(polygon([(8, 6), (8, 15), (10, 12.8), (11.6, 15.4), (12.8, 14.8), (11.4, 12.2),
                       (14, 12)]), WHITE)
    icon.fill(minus(polygon([(7.5, 5), (7.5, 15.8), (10, 13.4), (11.4, 16), (13.6, 15),
                             (12.2, 12.4), (15.2, 12.3)]),
                    polygon([(8.3, 6.8), (8.3, 14), (10.1, 12), (11.8, 14.9), (12.3, 14.6),
                             (10.8, 11.6), (13.2, 11.6)])), INK)


def print_3x5(icon):
    photo_print(icon, "3x5")


def print_4x6(icon):
    photo_print(icon, "4x6")


def print_custom_size(icon):
    icon.fill(rect(4, 4, 15, 15), WHITE)
    icon.fill(frame(4, 4, 15, 15), DARK_BLUE)
    icon.fill(rect(5, 5, 14, 8), SKY)
    icon.fill(rect(4, 0, 15, 1), INK)
    icon.fill(rect(4, 0, 5, 3), INK)
    icon.fill(rect(14, 0, 15, 3), INK)
    icon.fill(rect(0, 4, 1, 15), INK)
    icon.fill(rect(0, 4, 3, 5), INK)
    icon.fill(rect(0, 14, 3, 15), INK)


def rotate_selection(icon):
    dashed_frame(icon, 0, 3, 11, 11, GREY)
    dashed_frame(icon, 4, 0, 12, 15, INK)
    icon.fill(arc(12, 11, 3.2, 1.5, 0, 100), RED)
    icon.fill(polygon([(13.2, 10.2), (16.5, 10.2), (14.85, 13.2)]), RED)


def program_icon(icon):
    """The window and program icon, on a 16 x 16 grid: a photograph with a spark of correction."""
    icon.fill(rect(0, 2, 16, 15), WHITE)
    icon.fill(frame(0, 2, 16, 15), DARK_BLUE)
    landscape(icon, 2, 4, 14, 13, border=None)
    sparkle(icon, 12.5, 3.5)


IMAGES = [
    ("previous", previous), ("next", next_image), ("open", open_file), ("save-as", save_as),
    ("print", print_picture), ("revert", revert), ("undo", undo), ("redo", redo),
    ("fit-to-window", fit_to_window), ("original-size", original_size),
    ("view-original", view_original), ("view-modified", view_modified),
    ("magnifying-glass", magnifying_glass), ("rotate-left", rotate_left),
    ("rotate-right", rotate_right), ("auto-balance", auto_balance),
    ("manual-balance", manual_balance), ("auto-noise-reduction", auto_noise_reduction),
    ("manual-noise-reduction", manual_noise_reduction),
    ("black-and-white-sepia", black_and_white_sepia), ("resize", resize),
    ("red-eye-correction", red_eye_correction), ("crop", crop), ("select", select),
    ("print-3x5", print_3x5), ("print-4x6", print_4x6),
    ("print-custom-size", print_custom_size), ("rotate-selection", rotate_selection),
]


# The window icon compiled into the editor, and the larger sizes the desktop's icon theme
# (hicolor) takes for launchers and file managers, installed beside the desktop entry.
WINDOW_ICON_SIZES = (16, 32, 48, 64)
PROGRAM_ICON_SIZES = WINDOW_ICON_SIZES + (128, 256)


def file_name(index, name, scale):
    """Index 1 is the first toolbar image; the number keeps the strip order visible."""
    return "%02d-%s%s.png" % (index, name, "@2x" if scale == 2 else "")


def write_resource_list(root, groups):
    """groups: (prefix, folder, [(alias, file name)])."""
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">']
    for prefix, folder, names in groups:
        lines.append('<qresource prefix="%s">' % prefix)
        lines += ['    <file alias="%s">%s/%s</file>' % (alias, folder, n) for alias, n in names]
        lines.append('</qresource>')
    lines += ['</RCC>', '']
    with open(os.path.join(root, "toolbar.qrc"), "w") as f:
        f.write("\n".join(lines))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    out = os.path.join(root, "icons", "toolbar")
    os.makedirs(out, exist_ok=True)
    names = []
    for index, (name, draw) in enumerate(IMAGES, start=1):
        for scale in (1, 2):
            icon = Icon(scale)
            draw(icon)
            alias = "%02d%s.png" % (index, "@2x" if scale == 2 else "")
            names.append((alias, file_name(index, name, scale)))
            with open(os.path.join(out, names[-1][1]), "wb") as f:
                f.write(icon.png())
    program_out = os.path.join(root, "icons", "program")
    os.makedirs(program_out, exist_ok=True)
    program_names = []
    for size in PROGRAM_ICON_SIZES:
        icon = Icon(size // 16, 16, 16)
        program_icon(icon)
        file = "orvantix-%d.png" % size
        if size in WINDOW_ICON_SIZES:
            program_names.append((file, file))
        with open(os.path.join(program_out, file), "wb") as f:
            f.write(icon.png())
    write_resource_list(root, [("/toolbar", "icons/toolbar", names),
                               ("/program", "icons/program", program_names)])


if __name__ == "__main__":
    main()
