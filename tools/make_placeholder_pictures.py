#!/usr/bin/env python3
"""Writes the plain placeholder pictures of content/pictures/: flat wood-coloured shapes, until the
real artwork replaces them. Standard library only.

    tools/make_placeholder_pictures.py [OUTPUT_FOLDER]   (default: content/pictures)
"""

import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0..255, y = 0 at the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def shade(color, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in color[:3]) + (color[3],)


def inside_rounded(x, y, width, height, radius):
    cx = min(max(x + 0.5, radius), width - radius)
    cy = min(max(y + 0.5, radius), height - radius)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius


def rounded_panel(fill, border, width, height, radius, border_width):
    def pixel(x, y):
        if not inside_rounded(x, y, width, height, radius):
            return (0, 0, 0, 0)
        inner = inside_rounded(x - border_width, y - border_width, width - 2 * border_width,
                               height - 2 * border_width, max(1, radius - border_width))
        if not inner or x < border_width or y < border_width:
            return border
        # A faint grain so that wood does not look like plastic.
        grain = 1 + 0.04 * math.sin(y * 0.9 + math.sin(x * 0.05) * 3)
        return shade(fill, grain)
    return pixel


WOOD = (222, 170, 110, 255)
DARK_WOOD = (150, 95, 50, 255)
PALE_WOOD = (240, 214, 170, 255)
WHITE = (255, 255, 255, 255)


def block(x, y, width=64, height=74):
    # A cell-sized face with a lighter lip on top: the block stands 15 % taller than its cell.
    lip = height - width
    if x < 2 or x >= width - 2 or y < 2 or y >= height - 2:
        return DARK_WOOD
    if y < lip + 2:
        return shade(PALE_WOOD, 1.0)
    return rounded_panel(WOOD, DARK_WOOD, width, height, 6, 2)(x, y)


def circle(size, fill, border):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if d > size / 2:
            return (0, 0, 0, 0)
        return border if d > size / 2 - 4 else fill
    return pixel


def inner_shadow(x, y, size=128):
    # White, transparent in the middle and denser towards the edges; the image colour tints it.
    d = max(abs(x + 0.5 - size / 2), abs(y + 0.5 - size / 2)) / (size / 2)
    return (255, 255, 255, int(255 * min(1.0, max(0.0, (d - 0.55) / 0.45)) ** 1.5))


def background(x, y):
    return shade(PALE_WOOD, 1 - 0.15 * y / 256 + 0.02 * math.sin(x * 0.3 + y * 0.02))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "pictures")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "block.png": (64, 74, block),
        "cell.png": (64, 64, rounded_panel(WHITE, WHITE, 64, 64, 8, 1)),
        "board.png": (256, 256, rounded_panel(shade(WOOD, 0.85), DARK_WOOD, 256, 256, 14, 5)),
        "slot.png": (128, 128, rounded_panel(shade(WOOD, 0.95), shade(DARK_WOOD, 1.1), 128, 128, 16, 3)),
        "panel.png": (256, 128, rounded_panel(WOOD, DARK_WOOD, 256, 128, 20, 5)),
        "circle.png": (128, 128, circle(128, WOOD, DARK_WOOD)),
        "background.png": (64, 256, background),
        "innerShadow.png": (128, 128, inner_shadow),
    }
    for name, (width, height, pixel) in pictures.items():
        write_png(os.path.join(out, name), width, height, pixel)


if __name__ == "__main__":
    main()
