#!/usr/bin/python3
"""Draws every wood picture and icon of content/pictures/ from code: grain, bevels, holes, buttons,
the block, the board and its frame, slots, panels, the background and the white icons that the game
tints with its wood colour. Fixed seeds, so a rerun writes byte-identical files.

    tools/make_wood_pictures.py [--out FOLDER] [--preview FILE.png]

FOLDER defaults to content/pictures. --preview also composes a game screen from the pictures, to
look at them the way the player will (nine-slice borders from slices.json included).
Needs numpy and Pillow (tools/install-art-tools.sh).
"""

import argparse
import json
import math
import os

import numpy as np
from PIL import Image, ImageDraw

# Texts, icons and the placement preview are drawn in this colour: a dark walnut brown with a
# contrast of about 5.5 : 1 on the typical tone of the panels, buttons and background.
WOODY_COLOR = (84, 46, 20)

# Light comes from the top left and a little from the front; image y grows downwards.
LIGHT = np.array([-0.55, -0.65, 0.52])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


# ---------------------------------------------------------------------------------------------
# Noise and grain

def value_noise(rng, width, height, cells_x, cells_y):
    """Smooth noise in 0..1 with about cells_x by cells_y features over the picture."""
    grid = rng.random((cells_y + 2, cells_x + 2))
    xs = np.arange(width) * (cells_x / width)
    ys = np.arange(height) * (cells_y / height)
    ix, iy = xs.astype(int), ys.astype(int)
    fx, fy = xs - ix, ys - iy
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    top = grid[iy][:, ix] * (1 - fx) + grid[iy][:, ix + 1] * fx
    bottom = grid[iy + 1][:, ix] * (1 - fx) + grid[iy + 1][:, ix + 1] * fx
    return top * (1 - fy)[:, None] + bottom * fy[:, None]


def fractal_noise(rng, width, height, cells_x, cells_y, octaves):
    total = np.zeros((height, width))
    amplitude, norm = 1.0, 0.0
    for octave in range(octaves):
        scale = 2 ** octave
        total += amplitude * value_noise(rng, width, height, cells_x * scale, cells_y * scale)
        norm += amplitude
        amplitude *= 0.5
    return total / norm


class Wood:
    """The look of one kind of wood: its light and dark tones and how its grain runs."""

    def __init__(self, light, dark, ring_spacing, contrast=1.0, fibre=0.10, waviness=1.0, arches=1.0,
                 uneven=0.0):
        self.waviness = waviness
        self.arches = arches
        self.uneven = uneven
        self.light = np.array(light, float)
        self.dark = np.array(dark, float)
        self.ring_spacing = ring_spacing
        self.contrast = contrast
        self.fibre = fibre


def wood_grain(width, height, seed, wood, knots=0, vertical=False, scale=1):
    """RGB floats 0..255: a flat-sawn board with growth rings, fibres and knots; `scale` samples
    per output pixel keep the rings the same size whatever the supersampling."""
    if vertical:
        return wood_grain(height, width, seed, wood, knots, scale=scale).transpose(1, 0, 2)
    rng = np.random.default_rng(seed)
    u = np.arange(width)[None, :].astype(float)
    v = np.arange(height)[:, None].astype(float)
    spacing = wood.ring_spacing * scale
    # The saw cut the trunk at a slant, so rings are sections of nested cylinders: arches along
    # the board ("cathedrals") bent by slow irregular growth.
    # The heart of the trunk lies above or below the board, so the rings cross it as long bands
    # that open into an arch (a "cathedral") where the saw cut slants through them.
    side = 1 if rng.random() < 0.5 else -1
    centre = height * (0.5 + side * rng.uniform(0.35, 0.9))
    slant = fractal_noise(rng, width, height, 2, 1, 2)
    depth = spacing * (1 + 9 * wood.arches * slant ** 2)
    # Growth wavers slowly along the trunk and hardly across it.
    warp = ((fractal_noise(rng, width, height, 4, 1, 3) - 0.5) * spacing * 1.6
            + (fractal_noise(rng, width, height, 2, 3, 2) - 0.5) * spacing * 0.6) * wood.waviness
    radius = np.sqrt((v - centre) ** 2 + depth ** 2) + warp
    if wood.uneven:
        # Wet and dry years: rings of uneven widths, so that a straight grain is no ruled pattern.
        years = fractal_noise(rng, width, height, 1, max(2, int(height / spacing / 2)), 2)
        radius = radius + (years - 0.5) * spacing * 2 * wood.uneven
    knot_field = np.zeros((height, width))
    for _ in range(knots):
        ku, kv = rng.uniform(0.1, 0.9) * width, rng.uniform(0.15, 0.85) * height
        size = spacing * rng.uniform(0.6, 1.1)
        distance = np.sqrt(((u - ku) / 1.6) ** 2 + (v - kv) ** 2)
        # Rings flow around a knot, pushed apart the nearer they pass.
        radius = radius + size * 1.6 * np.exp(-(distance / (size * 2.0)) ** 2)
        core = np.clip((size - distance) / (size * 0.35), 0, 1)
        knot_rings = (distance / (size * 0.3)) % 1.0
        knot_field = np.maximum(knot_field, core * (0.55 + 0.45 * knot_rings ** 2))
    ring = (radius / spacing) % 1.0
    # Earlywood lightens slowly across a ring, latewood closes it in a dark band.
    tone = 0.3 * ring + 0.7 * np.exp(-((1 - ring) / 0.14) ** 2)
    fibres = fractal_noise(rng, width, height, max(1, width // 90), max(2, height // 3), 3)
    tone = tone * wood.contrast + (fibres - 0.5) * wood.fibre * 2
    broad = fractal_noise(rng, width, height, 2, 2, 2)
    tone = tone + (broad - 0.5) * 0.25
    tone = np.clip(tone, 0, 1)
    tone = np.maximum(tone, knot_field)
    return wood.light + (wood.dark - wood.light) * tone[..., None] * 0.85


# ---------------------------------------------------------------------------------------------
# Shapes (signed distances in output pixels: negative inside) and light

class Canvas:
    """Pixel centres of a picture drawn at `supersample` samples per pixel and axis."""

    def __init__(self, width, height, supersample):
        self.width, self.height, self.ss = width, height, supersample
        self.x = ((np.arange(width * supersample) + 0.5) / supersample)[None, :]
        self.y = ((np.arange(height * supersample) + 0.5) / supersample)[:, None]

    def coverage(self, distance):
        return np.clip(0.5 - distance * self.ss, 0, 1)

    def grain(self, seed, wood, knots=0, vertical=False):
        return wood_grain(self.width * self.ss, self.height * self.ss, seed, wood, knots, vertical, self.ss)

    def finish(self, rgb, alpha):
        """Averages the samples of each pixel (on premultiplied colour) into RGBA bytes."""
        ss = self.ss
        premultiplied = np.concatenate([rgb * alpha[..., None], alpha[..., None] * 255], axis=2)
        h, w = self.height, self.width
        pixels = premultiplied.reshape(h, ss, w, ss, 4).mean(axis=(1, 3))
        a = pixels[..., 3:4]
        colour = np.where(a > 0, pixels[..., :3] / np.maximum(a, 1e-6) * 255, 0)
        out = np.concatenate([colour, a], axis=2)
        return np.clip(np.round(out), 0, 255).astype(np.uint8)


def rounded_box(canvas, left, top, right, bottom, radius, top_radius=None):
    """Rounded rectangle; top_radius sets the two upper corners apart from the lower ones."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2, (bottom - top) / 2
    r = np.where(canvas.y < cy, radius if top_radius is None else top_radius, radius) + 0 * canvas.x
    qx = np.abs(canvas.x - cx) - hx + r
    qy = np.abs(canvas.y - cy) - hy + r
    outside = np.sqrt(np.maximum(qx, 0) ** 2 + np.maximum(qy, 0) ** 2)
    return outside + np.minimum(np.maximum(qx, qy), 0) - r


def disc(canvas, cx, cy, radius):
    return np.sqrt((canvas.x - cx) ** 2 + (canvas.y - cy) ** 2) - radius


def bevel(distance, width, raised=True):
    """Height 0..1 rising over `width` pixels inside an edge, rounded like a planed edge."""
    t = np.clip(-distance / width, 0, 1)
    height = t * (2 - t)
    return height if raised else -height


def lighting(canvas, height, depth, strength=1.0, shine=0.0):
    """Brightness factor (1 on flat wood) and a specular term for a height field `depth` deep."""
    gy, gx = np.gradient(height * depth * canvas.ss)
    normal = np.stack([-gx, -gy, np.ones_like(gx)], axis=-1)
    normal /= np.linalg.norm(normal, axis=-1, keepdims=True)
    diffuse = np.clip(normal @ LIGHT, 0, 1) / LIGHT[2]
    # Light bounced off the table keeps the sides away from the light brown rather than black.
    factor = 1 + strength * (np.maximum(diffuse, 0.35 + 0.65 * diffuse) - 1)
    half = LIGHT + np.array([0, 0, 1.0])
    half /= np.linalg.norm(half)
    specular = shine * np.clip(normal @ half, 0, 1) ** 40
    return factor, specular


# Shade darkens blue fastest and red slowest, so that wood in shadow turns a deeper brown, not grey.
WARM = np.array([1.0, 1.12, 1.35])


def shade(rgb, factor, specular=0.0):
    lit = rgb * np.maximum(factor, 0)[..., None] ** WARM
    return np.clip(lit + 255 * np.asarray(specular)[..., None], 0, 255)


def inner_shadow(canvas, distance, width, strength):
    """Darkening inside an edge, deeper on the top and left where the rim hides the light."""
    offset = distance + 0 * canvas.x
    # The distance of the point a little up and left, towards the light (edges repeated): the rim
    # there throws its shadow, a wide one below the top edge and right of the left edge.
    k = max(1, int(width * 0.5 * canvas.ss))
    towards_light = np.pad(offset, ((k, 0), (k, 0)), mode="edge")[:-k, :-k]
    near = 0.75 * np.clip(1 + towards_light / width, 0, 1) + 0.25 * np.clip(1 + offset / width, 0, 1)
    return 1 - strength * near ** 2


# ---------------------------------------------------------------------------------------------
# Woods of the game

HONEY = Wood((246, 208, 150), (204, 146, 84), ring_spacing=24, contrast=0.8, waviness=0.45)     # blocks
OAK = Wood((226, 178, 118), (170, 112, 60), ring_spacing=34)                     # panels, buttons
WALNUT = Wood((168, 110, 62), (112, 66, 32), ring_spacing=44, contrast=0.85)      # holes
# The board: the same walnut, its grain running nearly straight and soft, or its bands would bend
# across the cells' rows and columns and the empty board would look warped.
BOARD_WALNUT = Wood(WALNUT.light, WALNUT.dark, ring_spacing=44, contrast=0.5, waviness=0.3, arches=0.15,
                    uneven=0.6)
DARK = Wood((132, 80, 40), (78, 44, 20), ring_spacing=22, contrast=0.8)            # frame
PALE = Wood((222, 184, 134), (186, 140, 90), ring_spacing=48, contrast=0.7, fibre=0.06)  # background


# ---------------------------------------------------------------------------------------------
# The wood pictures. Each returns (RGBA bytes, nine-slice borders (left, bottom, right, top) or None)

BLOCK_WIDTH = 140
BLOCK_TOP = 21          # 0.15 of the width: the block stands that much taller than its cell


def block():
    """One block: a cell-sized front face and, above it, the top face that the block laid above
    it in the same column hides; only the top of a stack shows it, so stacks read as walls."""
    w, h, top = BLOCK_WIDTH, BLOCK_WIDTH + BLOCK_TOP, BLOCK_TOP
    c = Canvas(w, h, 4)
    margin, radius = 2.0, 16.0
    whole = rounded_box(c, margin, margin, w - margin, h - margin, radius)
    front = rounded_box(c, margin, top + margin, w - margin, h - margin, radius)
    wood = c.grain(11, HONEY)

    front_height = bevel(front, 13)
    factor, specular = lighting(c, front_height, 9, strength=0.9, shine=0.35)
    # A shade that deepens towards the bottom of the front face, and a dark seam at its foot: the
    # shadow of the block on the one below it.
    fall = 1 - 0.12 * np.clip((c.y - top) / (h - top), 0, 1)
    seam = 1 - 0.35 * np.clip(1 - (h - margin - c.y) / 5, 0, 1)
    front_rgb = shade(wood, factor * fall * seam, specular)

    # The top face: lit from above, a little lighter, with a bright edge where it meets the front.
    top_rgb = np.clip(wood * 1.12 + 10, 0, 255)
    crest = np.exp(-((front + 0 * c.x) / 2.0) ** 2) * (c.y < top + margin + radius)
    back = 1 - 0.18 * np.clip((top + margin - c.y) / top, 0, 1)
    top_rgb = np.clip(top_rgb * back[..., None] + 25 * crest[..., None], 0, 255)
    rim = np.clip(-whole / 1.5, 0, 1)
    top_rgb = top_rgb * (0.75 + 0.25 * rim)[..., None]

    in_front = c.coverage(front)
    rgb = front_rgb * in_front[..., None] + top_rgb * (1 - in_front[..., None])
    return c.finish(rgb, c.coverage(whole)), None


def cell():
    """An empty board cell: white, so the board's two cell colours tint it."""
    size = 128
    c = Canvas(size, size, 4)
    shape = rounded_box(c, 3, 3, size - 3, size - 3, 14)
    # A faint rim makes the checkerboard read as carved squares even at a low alpha.
    rim = 0.86 + 0.14 * np.clip(-shape / 8, 0, 1)
    rgb = np.repeat((255 * rim)[..., None], 3, axis=2) + 0 * c.x[..., None]
    return c.finish(rgb, c.coverage(shape)), None


def board():
    """The board under the cells: walnut sunk into the frame, in its shade along the top left.
    Opaque up to its very edge, and its corners rounder than none but tighter than the frame's
    opening, so that no light line or corner shows between the two."""
    size, border = 896, 64
    c = Canvas(size, size, 2)
    shape = rounded_box(c, -1, -1, size + 1, size + 1, FRAME_OPENING_RADIUS * 0.6)
    wood = c.grain(23, BOARD_WALNUT)
    darkening = inner_shadow(c, shape, 40, 0.45)
    return c.finish(shade(wood, darkening), c.coverage(shape)), (border,) * 4


FRAME_SIZE, FRAME_RAIL, FRAME_OPENING_RADIUS = 256, 30, 12
# The frame is placed over the board grown by this much on every side, less than its rail, so its
# inner edge lies over the board's edge and rounding never leaves a gap between the two.
FRAME_PLACEMENT = 26


def frame():
    """The frame laid over the board's edge: four mitred rails, each with its grain along it, so
    that nine-slice stretching runs with the grain; rounded outside and inside corners."""
    size, rail = FRAME_SIZE, FRAME_RAIL
    c = Canvas(size, size, 4)
    outside = rounded_box(c, 0, 0, size, size, rail * 0.7)
    opening = rounded_box(c, rail, rail, size - rail, size - rail, FRAME_OPENING_RADIUS)
    ring = np.maximum(outside, -opening)
    across = c.grain(31, DARK, knots=0)
    along = c.grain(37, DARK, knots=0, vertical=True)
    # Rails meet on the diagonals, like a picture frame.
    dx, dy = np.abs(c.x - size / 2), np.abs(c.y - size / 2)
    sideways = (dx > dy)[..., None]
    wood = np.where(sideways, along, across)
    mitre = 1 - 0.25 * np.exp(-((dx - dy) * c.ss / 1.5) ** 2) * (np.maximum(dx, dy) > size / 2 - rail)
    # A rounded profile: rising from the outside, falling into the opening.
    height = np.minimum(bevel(outside, rail * 0.55), bevel(-opening, rail * 0.45))
    factor, specular = lighting(c, height, 16, strength=1.0, shine=0.25)
    rgb = shade(wood, factor * mitre, specular)
    borders = rail + FRAME_OPENING_RADIUS
    return c.finish(rgb, c.coverage(ring)), (borders,) * 4


def slot():
    """A hand slot: an oak tray with a raised rim around a shallow carved floor."""
    size, border = 256, 56
    c = Canvas(size, size, 4)
    outside = rounded_box(c, 2, 2, size - 2, size - 2, 36)
    floor = rounded_box(c, 22, 22, size - 22, size - 22, 22)
    wood = c.grain(41, OAK, knots=1)
    rim = bevel(outside, 12) * (floor > 0)
    dip = -bevel(floor, 10) * 0.6 + 0.4
    height = np.where(floor > 0, rim, dip)
    factor, specular = lighting(c, height, 10, strength=0.9, shine=0.15)
    sunk = np.where(floor > 0, 1.0, 0.88 * inner_shadow(c, floor, 26, 0.35))
    return c.finish(shade(wood, factor * sunk, specular), c.coverage(outside)), (border,) * 4


def hole():
    """A hole carved into the wood it is drawn on: only the hollow, transparent outside it."""
    size, border = 192, 48
    c = Canvas(size, size, 4)
    edge = rounded_box(c, 2, 2, size - 2, size - 2, 30)
    wood = c.grain(43, WALNUT, knots=0)
    height = 1 - bevel(edge, 14)
    factor, specular = lighting(c, height, 12, strength=1.0, shine=0.1)
    darkening = 0.8 * inner_shadow(c, edge, 34, 0.5)
    return c.finish(shade(wood, factor * darkening, specular), c.coverage(edge)), (border,) * 4


def plank(width, height, seed, radius, top_radius, border, knots, groove=False):
    """An oak plank with a planed rim; with groove, it is the header that runs up to the screen's
    top edge, so it has neither corners nor a rim there."""
    c = Canvas(width, height, 2)
    top = -40 if groove else 1
    shape = rounded_box(c, 1, top, width - 1, height - 1, radius, top_radius)
    wood = c.grain(seed, OAK, knots=knots)
    lift = bevel(shape, 16)
    factor, specular = lighting(c, lift, 12, strength=0.9, shine=0.25)
    darkening = factor
    if groove:
        # A carved line along the bottom edge, as on a drawer front.
        line = np.abs(c.y - (height - 26)) + 0 * c.x
        inside = np.clip((np.minimum(c.x, width - c.x) - 30) / 4, 0, 1)
        darkening = darkening * (1 - 0.22 * np.exp(-(line / 2.2) ** 2) * inside)
        darkening = darkening * (1 + 0.12 * np.exp(-((line - 3.5) / 1.5) ** 2) * inside)
    return c.finish(shade(wood, darkening, specular), c.coverage(shape)), border


def panel():
    """Panels of the pause menu and the final score: an oak plank with a planed rim."""
    return plank(384, 384, 53, 44, None, (64, 64, 64, 64), knots=2)


def header():
    """The score header at the top of the screen: square where it meets the top edge."""
    return plank(512, 208, 59, 44, None, (64, 64, 64, 24), knots=1, groove=True)


def circle():
    """The round button: a domed oak disc; drawn four samples per pixel for a smooth rim."""
    size = 384
    c = Canvas(size, size, 4)
    edge = disc(c, size / 2, size / 2, size / 2 - 3)
    wood = c.grain(61, OAK, knots=0)
    dome = bevel(edge, size * 0.11)
    factor, specular = lighting(c, dome, 26, strength=0.9, shine=0.45)
    # A carved ring inside the rim frames the icon.
    ring = np.abs(edge + size * 0.13)
    groove = 1 - 0.25 * np.exp(-(ring / 2.5) ** 2) + 0.1 * np.exp(-((ring - 4) / 2) ** 2)
    rgb = shade(wood, factor * groove, specular)
    return c.finish(rgb, c.coverage(edge)), None


def background():
    """The scene's wood wall: pale vertical boards, soft so that the board and panels stand out.
    Stretched over a whole phone screen, so drawn at 1.5 times the size its grain was made for."""
    s = 1.5
    w, h = int(480 * s), int(1024 * s)
    c = Canvas(w, h, 1)
    boards = 4
    rgb = np.zeros((h, w, 3))
    board_width = w / boards
    for i in range(boards):
        wood = wood_grain(h, int(math.ceil(board_width)) + 2, 71 + i, PALE, knots=i % 2, scale=s)
        wood = wood.transpose(1, 0, 2)
        left = int(round(i * board_width))
        right = int(round((i + 1) * board_width))
        rgb[:, left:right] = wood[:, : right - left] * (1 + 0.03 * (i % 2))
    # Seams between the boards, shaded on their right side, lit on their left.
    for i in range(1, boards):
        x0 = i * board_width
        dx = c.x - x0
        rgb *= (1 - 0.35 * np.exp(-(dx / (1.6 * s)) ** 2) + 0.08 * np.exp(-((dx + 3 * s) / (1.5 * s)) ** 2))[..., None]
    rgb = rgb * (1 - 0.10 * (c.y / h))[..., None]
    return c.finish(rgb, np.ones((h, w))), None


def inner_shadow_picture():
    """White with an alpha that thickens towards the edges: the lose screen's vignette."""
    size = 128
    c = Canvas(size, size, 2)
    dx, dy = np.abs(c.x - size / 2) / (size / 2), np.abs(c.y - size / 2) / (size / 2)
    d = np.sqrt(dx ** 4 + dy ** 4) ** 0.5
    alpha = np.clip((d - 0.45) / 0.55, 0, 1) ** 1.6
    return c.finish(np.full((size * 2, size * 2, 3), 255.0), alpha), None


# ---------------------------------------------------------------------------------------------
# Icons: white on transparent, drawn at four times their size and scaled down for smooth edges.

ICON = 192
SS = 4


def icon_canvas():
    image = Image.new("L", (ICON * SS, ICON * SS), 0)
    return image, ImageDraw.Draw(image)


def p(*coords):
    """Icon coordinates in 0..1 to supersampled pixels."""
    return [c * ICON * SS for c in coords]


def points(pairs):
    return [(x * ICON * SS, y * ICON * SS) for x, y in pairs]


def rounded_polygon(draw, pairs, fill, rounding):
    """A filled polygon with rounded corners: the polygon plus a round-jointed outline."""
    pts = points(pairs)
    draw.polygon(pts, fill=fill)
    width = int(rounding * ICON * SS)
    draw.line(pts + [pts[0], pts[1]], fill=fill, width=width, joint="curve")
    for x, y in pts:
        r = width / 2
        draw.ellipse([x - r, y - r, x + r, y + r], fill=fill)


def star_points(cx, cy, outer, inner, count=5, turn=-math.pi / 2):
    result = []
    for i in range(count * 2):
        angle = turn + i * math.pi / count
        r = outer if i % 2 == 0 else inner
        result.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return result


def icon_pause():
    image, draw = icon_canvas()
    for left in (0.27, 0.57):
        draw.rounded_rectangle(p(left, 0.2, left + 0.16, 0.8), radius=0.05 * ICON * SS, fill=255)
    return image


def icon_close():
    image, draw = icon_canvas()
    width = int(0.15 * ICON * SS)
    for a, b in (((0.27, 0.27), (0.73, 0.73)), ((0.73, 0.27), (0.27, 0.73))):
        draw.line(points([a, b]), fill=255, width=width)
        for x, y in points([a, b]):
            draw.ellipse([x - width / 2, y - width / 2, x + width / 2, y + width / 2], fill=255)
    return image


def icon_confirm():
    image, draw = icon_canvas()
    width = int(0.15 * ICON * SS)
    pts = points([(0.22, 0.52), (0.42, 0.72), (0.79, 0.3)])
    draw.line(pts, fill=255, width=width, joint="curve")
    for x, y in pts:
        draw.ellipse([x - width / 2, y - width / 2, x + width / 2, y + width / 2], fill=255)
    return image


def icon_play():
    image, draw = icon_canvas()
    rounded_polygon(draw, [(0.33, 0.22), (0.33, 0.78), (0.8, 0.5)], 255, 0.09)
    return image


def speaker(draw):
    rounded_polygon(draw, [(0.14, 0.39), (0.27, 0.39), (0.46, 0.22), (0.46, 0.78), (0.27, 0.61),
                           (0.14, 0.61)], 255, 0.05)


def icon_sound(on):
    image, draw = icon_canvas()
    speaker(draw)
    width = int(0.065 * ICON * SS)
    if on:
        for r in (0.15, 0.28):
            # Pillow draws an arc's width inwards from its box: grow the box by half of it.
            outer = r + 0.0325
            box = p(0.47 - outer, 0.5 - outer, 0.47 + outer, 0.5 + outer)
            draw.arc(box, -45, 45, fill=255, width=width)
            for angle in (-45, 45):
                x = (0.47 + r * math.cos(math.radians(angle))) * ICON * SS
                y = (0.5 + r * math.sin(math.radians(angle))) * ICON * SS
                draw.ellipse([x - width / 2, y - width / 2, x + width / 2, y + width / 2], fill=255)
    else:
        for a, b in (((0.58, 0.37), (0.84, 0.63)), ((0.58, 0.63), (0.84, 0.37))):
            draw.line(points([a, b]), fill=255, width=width)
            for x, y in points([a, b]):
                draw.ellipse([x - width / 2, y - width / 2, x + width / 2, y + width / 2], fill=255)
    return image


def note(draw):
    # Two quavers joined by a beam.
    for cx in (0.32, 0.7):
        draw.ellipse(p(cx - 0.12, 0.64, cx + 0.09, 0.8), fill=255)
    width = 0.065
    draw.rectangle(p(0.41 - width, 0.22, 0.41, 0.72), fill=255)
    draw.rectangle(p(0.79 - width, 0.16, 0.79, 0.66), fill=255)
    draw.polygon(points([(0.41 - width, 0.22), (0.79, 0.14), (0.79, 0.27), (0.41 - width, 0.35)]), fill=255)


def icon_music(on):
    image, draw = icon_canvas()
    note(draw)
    if not on:
        # The slash cuts a transparent gap through the note before it is drawn itself.
        a, b = (0.14, 0.14), (0.86, 0.86)
        draw.line(points([a, b]), fill=0, width=int(0.16 * ICON * SS))
        draw.line(points([a, b]), fill=255, width=int(0.065 * ICON * SS))
        for x, y in points([a, b]):
            r = 0.0325 * ICON * SS
            draw.ellipse([x - r, y - r, x + r, y + r], fill=255)
    return image


def icon_restart():
    image, draw = icon_canvas()
    width = int(0.1 * ICON * SS)
    r = 0.29
    draw.arc(p(0.5 - r, 0.52 - r, 0.5 + r, 0.52 + r), -50, 235, fill=255, width=width)
    # The arrow head at the open end of the arc, pointing along it (clockwise).
    angle = math.radians(-50)
    mid = r - 0.05
    x, y = 0.5 + mid * math.cos(angle), 0.52 + mid * math.sin(angle)
    tangent = (-math.sin(angle), math.cos(angle))
    normal = (math.cos(angle), math.sin(angle))
    size = 0.16
    # The head points back along the arc, into its gap: the way the board turns back to empty.
    head = [(x + normal[0] * size + tangent[0] * 0.03, y + normal[1] * size + tangent[1] * 0.03),
            (x - normal[0] * size + tangent[0] * 0.03, y - normal[1] * size + tangent[1] * 0.03),
            (x - tangent[0] * size * 1.1, y - tangent[1] * size * 1.1)]
    rounded_polygon(draw, head, 255, 0.03)
    start = math.radians(235)
    sx, sy = 0.5 + mid * math.cos(start), 0.52 + mid * math.sin(start)
    rr = width / 2
    draw.ellipse([sx * ICON * SS - rr, sy * ICON * SS - rr, sx * ICON * SS + rr, sy * ICON * SS + rr], fill=255)
    return image


def icon_cup():
    image, draw = icon_canvas()
    width = int(0.06 * ICON * SS)
    # Handles first, so the bowl covers their inner ends.
    draw.arc(p(0.12, 0.24, 0.4, 0.52), 90, 270, fill=255, width=width)
    draw.arc(p(0.6, 0.24, 0.88, 0.52), -90, 90, fill=255, width=width)
    draw.pieslice(p(0.26, -0.02, 0.74, 0.62), 0, 180, fill=255)
    draw.rectangle(p(0.26, 0.17, 0.74, 0.31), fill=255)
    draw.rectangle(p(0.24, 0.15, 0.76, 0.2), fill=255)
    draw.polygon(points([(0.46, 0.58), (0.54, 0.58), (0.57, 0.72), (0.43, 0.72)]), fill=255)
    draw.rounded_rectangle(p(0.31, 0.72, 0.69, 0.84), radius=0.02 * ICON * SS, fill=255)
    # A star embossed on the bowl, cut out.
    draw.polygon(points(star_points(0.5, 0.33, 0.1, 0.042)), fill=0)
    return image


def icon_settings():
    image, draw = icon_canvas()
    teeth, outer, inner = 8, 0.4, 0.31
    pts = []
    for i in range(teeth):
        base = i * 2 * math.pi / teeth
        for offset, r in ((-0.26, inner), (-0.15, outer), (0.15, outer), (0.26, inner)):
            angle = base + offset * 2 * math.pi / teeth * 1.0
            pts.append((0.5 + r * math.cos(angle), 0.5 + r * math.sin(angle)))
    rounded_polygon(draw, pts, 255, 0.025)
    draw.ellipse(p(0.5 - inner, 0.5 - inner, 0.5 + inner, 0.5 + inner), fill=255)
    draw.ellipse(p(0.36, 0.36, 0.64, 0.64), fill=0)
    return image


def icon_star(full):
    image, draw = icon_canvas()
    pts = star_points(0.5, 0.53, 0.42, 0.19)
    rounded_polygon(draw, pts, 255, 0.06)
    if not full:
        hollow = star_points(0.5, 0.53, 0.42 - 0.12, 0.19 - 0.055)
        rounded_polygon(draw, hollow, 0, 0.03)
    return image


def icon_finger():
    """The tutorial's hand, index finger pointing up: light with grey shading and outline, as it is
    shown untinted over wood and cells alike."""
    big = ICON * SS
    fill = Image.new("L", (big, big), 0)
    tone = Image.new("L", (big, big), 0)
    fd, td = ImageDraw.Draw(fill), ImageDraw.Draw(tone)

    def hand(draw, grow, value):
        g = grow * big

        def box(x0, y0, x1, y1, r):
            draw.rounded_rectangle([x0 * big - g, y0 * big - g, x1 * big + g, y1 * big + g],
                                   radius=r * big + g, fill=value)
        box(0.38, 0.06, 0.54, 0.62, 0.08)              # index finger
        box(0.3, 0.46, 0.86, 0.9, 0.14)                # palm and fist
        box(0.53, 0.4, 0.67, 0.64, 0.07)               # middle finger knuckle
        box(0.65, 0.44, 0.79, 0.66, 0.07)              # ring finger knuckle
        box(0.76, 0.5, 0.88, 0.7, 0.06)                # little finger knuckle
        # The thumb, folded across the front of the fist.
        start, end, r = (0.24, 0.6), (0.46, 0.74), 0.075 + grow
        draw.line([(start[0] * big, start[1] * big), (end[0] * big, end[1] * big)], fill=value,
                  width=int(2 * r * big))
        for x, y in (start, end):
            draw.ellipse([(x - r) * big, (y - r) * big, (x + r) * big, (y + r) * big], fill=value)

    hand(fd, 0.03, 255)          # outline ring: the fill's extent
    hand(td, 0.03, 96)           # outline tone
    hand(td, 0.0, 255)           # hand itself
    # Creases between the knuckles and along the thumb.
    for x in (0.54, 0.66, 0.77):
        td.line([(x * big, 0.52 * big), (x * big, 0.62 * big)], fill=170, width=int(0.018 * big))
    # The thumb's own outline, so that it reads in front of the palm.
    td.line([(0.33 * big, 0.745 * big), (0.43 * big, 0.805 * big)], fill=150, width=int(0.018 * big))
    alpha = fill.resize((ICON, ICON), Image.BOX)
    grey = tone.resize((ICON, ICON), Image.BOX)
    a = np.asarray(alpha, float)
    g = np.asarray(grey, float)
    value = np.where(a > 0, np.clip(g / np.maximum(a, 1) * 255, 0, 255), 0)
    return np.dstack([value, a]).round().astype(np.uint8)


def icon_star_piece():
    """A faceted star for the star burst: each arm lit on one half and shaded on the other, so the
    tint colour keeps a gem-like relief."""
    big = ICON * SS
    image = Image.new("LA", (big, big), (0, 0))
    draw = ImageDraw.Draw(image)
    cx, cy, outer, inner = 0.5, 0.53, 0.46, 0.2
    pts = star_points(cx, cy, outer, inner)
    for i in range(10):
        a, b = pts[i], pts[(i + 1) % 10]
        light = 255 if i % 2 == 0 else 196
        draw.polygon([(cx * big, cy * big), (a[0] * big, a[1] * big), (b[0] * big, b[1] * big)], fill=(light, 255))
    return image.resize((ICON, ICON), Image.BOX)


def icon_confetti():
    """A paper strip with a twist: shading across it so a tinted piece still looks folded."""
    w, h = 64, 40
    big = Image.new("LA", (w * SS, h * SS), (0, 0))
    draw = ImageDraw.Draw(big)
    r = 6 * SS
    draw.rounded_rectangle([2 * SS, 6 * SS, (w - 2) * SS, (h - 6) * SS], radius=r, fill=(255, 255))
    draw.polygon([(w * 0.55 * SS, 6 * SS), (w * 0.75 * SS, 6 * SS), (w * 0.62 * SS, (h - 6) * SS),
                  (w * 0.42 * SS, (h - 6) * SS)], fill=(205, 255))
    return big.resize((w, h), Image.BOX)


def mask_icon(image):
    """An L mask drawn at four times the size becomes a white icon with a smooth alpha."""
    alpha = np.asarray(image.resize((ICON, ICON), Image.BOX))
    return np.dstack([np.full_like(alpha, 255), alpha])


ICONS = {
    "pause": lambda: mask_icon(icon_pause()),
    "play": lambda: mask_icon(icon_play()),
    "close": lambda: mask_icon(icon_close()),
    "confirm": lambda: mask_icon(icon_confirm()),
    "soundOn": lambda: mask_icon(icon_sound(True)),
    "soundOff": lambda: mask_icon(icon_sound(False)),
    "musicOn": lambda: mask_icon(icon_music(True)),
    "musicOff": lambda: mask_icon(icon_music(False)),
    "restart": lambda: mask_icon(icon_restart()),
    "cup": lambda: mask_icon(icon_cup()),
    "settings": lambda: mask_icon(icon_settings()),
    "starFull": lambda: mask_icon(icon_star(True)),
    "starEmpty": lambda: mask_icon(icon_star(False)),
    "finger": icon_finger,
    "starPiece": lambda: np.asarray(icon_star_piece()),
    "confetti": lambda: np.asarray(icon_confetti()),
}

# Picture file, drawing, colours of its palette (0 keeps full colour).
PICTURES = [
    ("block.png", block, 96),
    ("cell.png", cell, 32),
    ("board.png", board, 64),
    ("frame.png", frame, 64),
    ("slot.png", slot, 64),
    ("hole.png", hole, 48),
    ("panel.png", panel, 64),
    ("header.png", header, 64),
    ("circle.png", circle, 96),
    ("background.png", background, 96),
    ("innerShadow.png", inner_shadow_picture, 0),
]


# ---------------------------------------------------------------------------------------------
# Writing

def edge_colour(pixels):
    """The mean colour of a picture's soft edge. The game scales pictures with linear filtering on
    unpremultiplied colour, so invisible pixels next to the edge lend it their colour: they get
    this one, and no dark or odd-coloured fringe appears."""
    alpha = pixels[..., -1]
    edge = (alpha > 0) & (alpha < 255)
    if not edge.any():
        edge = alpha > 0
    return pixels[edge][:, :-1].mean(axis=0).round().astype(np.uint8)


def save(pixels, path, colours):
    """Writes a PNG; wood pictures go through a palette, which their soft tones hide well."""
    pixels = pixels.copy()
    fringe = edge_colour(pixels)
    pixels[pixels[..., -1] == 0, :-1] = fringe
    mode = {2: "LA", 4: "RGBA"}[pixels.shape[2]]
    image = Image.fromarray(pixels, mode)
    if colours:
        image = image.quantize(colors=colours, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.NONE)
        palette = image.getpalette("RGBA")
        for index in range(0, len(palette), 4):
            if palette[index + 3] == 0:
                palette[index: index + 3] = [int(c) for c in fringe]
        image.putpalette(palette, "RGBA")
    image.save(path, optimize=True)


def write_all(out):
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    slices = {}
    for name, draw, colours in PICTURES:
        pixels, borders = draw()
        save(pixels, os.path.join(out, name), colours)
        if borders:
            slices[name] = list(borders)
    for name, draw in ICONS.items():
        save(draw(), os.path.join(out, "icons", name + ".png"), 0)
    with open(os.path.join(out, "slices.json"), "w") as f:
        f.write("{\n" + ",\n".join(f'  "{k}": {json.dumps(v)}' for k, v in slices.items()) + "\n}\n")


# ---------------------------------------------------------------------------------------------
# Preview: a game screen put together from the written pictures

def load(out, name):
    return Image.open(os.path.join(out, name)).convert("RGBA")


def nine_slice(image, borders, width, height, border_scale):
    """Stretches the middle of a picture and keeps its borders at border_scale pixels per pixel."""
    left, bottom, right, top = borders
    w, h = image.size
    xs_src = [0, left, w - right, w]
    ys_src = [0, top, h - bottom, h]
    xs_dst = [0, round(left * border_scale), width - round(right * border_scale), width]
    ys_dst = [0, round(top * border_scale), height - round(bottom * border_scale), height]
    result = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for i in range(3):
        for j in range(3):
            src = image.crop((xs_src[i], ys_src[j], xs_src[i + 1], ys_src[j + 1]))
            size = (xs_dst[i + 1] - xs_dst[i], ys_dst[j + 1] - ys_dst[j])
            if size[0] > 0 and size[1] > 0:
                result.paste(src.resize(size, Image.LANCZOS), (xs_dst[i], ys_dst[j]))
    return result


def tinted(image, colour, alpha=1.0):
    pixels = np.asarray(image, float)
    pixels[..., :3] *= np.array(colour[:3]) / 255
    pixels[..., 3] *= alpha
    return Image.fromarray(pixels.round().astype(np.uint8), "RGBA")


def compose_preview(out, path):
    with open(os.path.join(out, "slices.json")) as f:
        slices = json.load(f)
    W, H = 1440, 2560
    screen = load(out, "background.png").resize((W, H), Image.BICUBIC)

    def put(name, x, y, w, h, colour=(255, 255, 255), alpha=1.0, scale=1.0):
        image = load(out, name)
        if name in slices:
            image = nine_slice(image, slices[name], int(w), int(h), scale)
        else:
            image = image.resize((int(w), int(h)), Image.LANCZOS)
        if colour != (255, 255, 255) or alpha != 1.0:
            image = tinted(image, colour, alpha)
        screen.alpha_composite(image, (int(x), int(y)))

    # Score header with the cup, the pause button and the settings icon.
    put("header.png", 0, 0, W, 300, scale=1.4)
    put("circle.png", W / 2 - 105, 60, 210, 210)
    put("icons/pause.png", W / 2 - 60, 105, 120, 120, WOODY_COLOR)
    put("icons/cup.png", 120, 90, 130, 130, WOODY_COLOR)
    put("icons/settings.png", W - 250, 90, 130, 130, WOODY_COLOR)

    board_w = int(W * 0.9)
    bx, by = (W - board_w) // 2, 420
    cell = board_w / 10
    put("board.png", bx, by, board_w, board_w, scale=1.5)
    light = (255, 255, 255)
    brown = (140, 92, 46)
    for x in range(10):
        for y in range(10):
            if (x + y) % 2 == 0:
                put("cell.png", bx + x * cell, by + y * cell, cell, cell, light, 0.08)
            else:
                put("cell.png", bx + x * cell, by + y * cell, cell, cell, brown, 0.18)
    laid = {(x, y) for x, y in [(0, 9), (1, 9), (2, 9), (3, 9), (5, 9), (6, 9), (7, 9), (8, 9), (9, 9),
                                (0, 8), (1, 8), (2, 8), (6, 8), (7, 8), (8, 8), (9, 8), (0, 7), (1, 7),
                                (7, 7), (8, 7), (0, 6), (4, 4), (5, 4), (4, 5), (0, 0), (1, 0), (9, 0),
                                (9, 1), (9, 2)]}
    preview = {(3, 7), (4, 7), (5, 7), (4, 6)}
    for (x, y) in preview:
        put("cell.png", bx + x * cell, by + y * cell, cell, cell, WOODY_COLOR, 0.75)
    block_h = cell * 1.15
    # The game's drawing order: column by column from the left, each column from the bottom up.
    for x in range(10):
        for y in range(9, -1, -1):
            if (x, y) in laid:
                put("block.png", bx + x * cell, by + (y + 1) * cell - block_h, cell, block_h)
    frame_scale = 0.9
    rail = FRAME_PLACEMENT * frame_scale
    put("frame.png", bx - rail, by - rail, board_w + 2 * rail, board_w + 2 * rail, scale=frame_scale)

    # The hand: three slots, a piece in the first two.
    slot_w = 400
    sy = by + board_w + 120
    for i in range(3):
        sx = W / 2 + (i - 1) * (slot_w + 40) - slot_w / 2
        put("slot.png", sx, sy, slot_w, slot_w * 0.8, scale=1.2)
    small = slot_w / 5 * 0.8
    for i, shape in ((0, [(0, 0), (1, 0), (0, 1), (1, 1)]), (1, [(0, 0), (1, 0), (2, 0), (1, 1)])):
        sx = W / 2 + (i - 1) * (slot_w + 40) - small * 1.5
        for (x, y) in sorted(shape, key=lambda c: (c[0], -c[1])):
            put("block.png", sx + x * small, sy + 100 + (y + 1) * small - small * 1.15, small, small * 1.15)

    # A pause panel with its four round buttons.
    px, py, pw, ph = 180, sy + 380, W - 360, 640
    put("panel.png", px, py, pw, ph, scale=1.5)
    names = ["soundOn", "musicOff", "restart", "play"]
    for i, name in enumerate(names):
        cx = px + pw * (i + 0.5) / 4 - 120
        put("circle.png", cx, py + 80, 240, 240)
        put(f"icons/{name}.png", cx + 50, py + 130, 140, 140, WOODY_COLOR)
    for i in range(5):
        put("icons/starFull.png" if i < 3 else "icons/starEmpty.png",
            px + 130 + i * 200, py + 390, 150, 150, (240, 190, 60))
    put("icons/finger.png", bx + 4.2 * cell, by + 6.5 * cell, 180, 180, alpha=0.9)
    put("icons/starPiece.png", W - 300, sy - 90, 120, 120, (255, 217, 51))
    put("icons/confetti.png", 200, sy - 80, 64, 40, (230, 80, 90))
    put("hole.png", W - 220, 330, 150, 70)
    screen.convert("RGB").save(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "pictures"))
    parser.add_argument("--preview", help="also compose a game screen into this PNG")
    args = parser.parse_args()
    write_all(args.out)
    if args.preview:
        compose_preview(args.out, args.preview)


if __name__ == "__main__":
    main()
