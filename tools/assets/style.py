"""Tiara's shared art and sound style: palette, fonts, drawing helpers and writers.

Every group module (tools/assets/groups/*.py) draws with these helpers so that all
screens look and sound alike. Everything here is deterministic: no clocks, no unseeded
randomness, PNGs without metadata, sox in repeatable mode.

Coordinates: PIL images and cairo surfaces are in pixels, y down. The game's design
space is 768 x 1024 with y up; an asset drawn at its final size is shown 1:1 there,
so draw every picture at the size it is shown (no upscaling anywhere).
"""

from __future__ import annotations

import io
import math
import os
import random
import shutil
import subprocess
import tempfile
from dataclasses import dataclass, field
from pathlib import Path
from typing import Iterable, Sequence

import cairo
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# --------------------------------------------------------------------------- paths

TOOL_DIR = Path(__file__).resolve().parent
REPO_ROOT = TOOL_DIR.parent.parent
EMOJI_DIR = TOOL_DIR / "node_modules" / "fluentui-emoji" / "icons" / "flat"


@dataclass
class Context:
    """Where a run writes. Groups get one as `ctx` in `generate(ctx)`."""

    assets: Path
    images: Path = field(init=False)
    sounds: Path = field(init=False)
    fonts: Path = field(init=False)
    particles: Path = field(init=False)
    licenses: Path = field(init=False)
    work: Path = field(init=False)       # scratch space for WAVs etc., removed after the run
    written: list = field(default_factory=list)   # every file written in this run
    credits: dict = field(default_factory=dict)   # section -> list of lines (CREDITS.md)
    group: str = ""                               # name of the group being generated
    owners: dict = field(default_factory=dict)    # path -> group that wrote it
    voices: dict = field(default_factory=dict)    # sound file -> (group, text, heard, alike)

    def __post_init__(self) -> None:
        self.images = self.assets / "images"
        self.sounds = self.assets / "sounds"
        self.fonts = self.assets / "fonts"
        self.particles = self.assets / "particles"
        self.licenses = self.assets / "LICENSES"
        for d in (self.images, self.sounds, self.fonts, self.particles, self.licenses):
            d.mkdir(parents=True, exist_ok=True)
        self.work = Path(tempfile.mkdtemp(prefix="tiara-assets-"))

    def credit(self, section: str, line: str) -> None:
        """Adds a line to assets/CREDITS.md under `section` (duplicates are dropped)."""
        lines = self.credits.setdefault(section, [])
        if line not in lines:
            lines.append(line)

    def tmp(self, name: str) -> Path:
        """A scratch file path (unique per name within the run)."""
        return self.work / name


_ctx: Context | None = None


def init(ctx: Context) -> None:
    """Called by generate.py before any group runs; the writers below use this context."""
    global _ctx
    _ctx = ctx


def ctx() -> Context:
    if _ctx is None:
        raise RuntimeError("style.init(ctx) has not been called")
    return _ctx


def _record(path: Path) -> Path:
    c = ctx()
    owner = c.owners.setdefault(path, c.group)
    if owner != c.group:
        raise ValueError(f"{path.name} is written by group '{owner}' and again by '{c.group}': "
                         f"the engine finds files by flat name, so every name must be unique")
    c.written.append(path)
    return path


# --------------------------------------------------------------------------- palette
# Cheerful and soft: pinks, lilac, mint, sunny yellow, sky blue; a warm plum for outlines
# and text (never pure black, which looks harsh next to pastels).

WHITE = (255, 255, 255)
CREAM = (255, 250, 240)
PINK = (255, 143, 199)
PINK_LIGHT = (255, 214, 234)
PINK_PALE = (255, 236, 245)
HOT_PINK = (240, 72, 156)
ROSE = (214, 46, 122)
LILAC = (190, 150, 250)
LILAC_LIGHT = (229, 214, 255)
LILAC_DARK = (132, 88, 214)
MINT = (120, 222, 182)
MINT_LIGHT = (204, 246, 228)
MINT_DARK = (46, 170, 128)
YELLOW = (255, 212, 72)
YELLOW_LIGHT = (255, 240, 168)
ORANGE = (255, 160, 64)
SKY = (104, 190, 255)
SKY_LIGHT = (200, 233, 255)
SKY_DARK = (40, 126, 214)
PLUM = (122, 38, 104)        # outlines and text on light backgrounds
PLUM_DARK = (80, 24, 72)
SHADOW = (90, 30, 80)        # drop shadows (used with low alpha)

# Colour families for things that come in sets (tiles, buttons, confetti): (fill, light, dark).
FAMILIES = [
    (PINK, PINK_LIGHT, ROSE),
    (LILAC, LILAC_LIGHT, LILAC_DARK),
    (MINT, MINT_LIGHT, MINT_DARK),
    (YELLOW, YELLOW_LIGHT, ORANGE),
    (SKY, SKY_LIGHT, SKY_DARK),
]
CONFETTI = [HOT_PINK, LILAC, MINT, YELLOW, SKY, PINK, ORANGE]


def rgb(c: Sequence[int], a: float | None = None) -> tuple:
    """A palette colour (0..255 ints) as cairo floats; with `a` as RGBA."""
    if a is None:
        return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0)
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def mix(a: Sequence[int], b: Sequence[int], t: float) -> tuple:
    """Blend two colours: t = 0 gives a, 1 gives b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def family(i: int) -> tuple:
    """The i-th colour family (fill, light, dark), cycling."""
    return FAMILIES[i % len(FAMILIES)]


# --------------------------------------------------------------------------- shared geometry
# The design space is 768 x 1024 (y up). Most activities show a toy phone with a screen on it.
#   phone.png   centred at (386.5, 505.51)
#   *screen.png centred at (382.5, 540.95), SCREEN_W x SCREEN_H: x 142..623, y 195..887
# The toy phone, the dress-up and the pony stand the phone at (384, 512) and its screen at
# (384, 562), 4 units right and 14.56 higher on the phone: the phone's glass is the union of
# both places (see groups/common.py). The screen's size is what the activities' positions
# need: their content spans x 142..623 and y 195..887 around the screen's centre.
# Pictures meant for the phone's screen should fit inside SCREEN_W x SCREEN_H (minus a margin
# of ~20 px for the rounded corners); design y = 1024 - image y when converting.

DESIGN_W, DESIGN_H = 768, 1024
PHONE_CENTER = (386.5, 505.51)
SCREEN_CENTER = (382.5, 540.95)
SCREEN_W, SCREEN_H = 481, 692
SCREEN_RADIUS = 30


# --------------------------------------------------------------------------- fonts
# The game's three font files are copies of free Debian fonts (see groups/common.py):
#   PaytoneOne-Regular.ttf  <- Andika Bold: made for beginning readers (single-storey a/g,
#                              clear I/l/1), used for letters, words and sums.
#   VogueBold.ttf           <- League Spartan Bold: chunky, round-shouldered digits for
#                              number tiles and keypads.
#   Con_txt.ttf             <- Andika Bold again (small numbers on dots must be clear).
# For text baked into pictures, use these paths:

FONT_READ = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"          # letters, words
FONT_READ_REGULAR = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"
FONT_CHUNKY = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"   # numbers, labels
FONT_BLACK = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf"
FONT_PLAYFUL = "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf"   # logo, titles

_font_cache: dict = {}


def font(path: str, size: int) -> ImageFont.FreeTypeFont:
    key = (path, size)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, size)
    return _font_cache[key]


# --------------------------------------------------------------------------- cairo <-> PIL


def canvas(w: int, h: int):
    """A transparent cairo surface and its context, anti-aliased."""
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    cr = cairo.Context(surf)
    cr.set_antialias(cairo.ANTIALIAS_BEST)
    return surf, cr


def to_image(surf: cairo.ImageSurface) -> Image.Image:
    """A cairo ARGB32 (premultiplied, native endian) surface as a straight-alpha PIL RGBA."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    img = Image.frombuffer("RGBA", (w, h), data, "raw", "BGRa", stride, 1)
    return img.copy()


def to_surface(img: Image.Image) -> cairo.ImageSurface:
    """A PIL image as a cairo surface (for painting it with cairo)."""
    img = img.convert("RGBA")
    w, h = img.size
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, w)
    raw = img.tobytes("raw", "BGRa", stride)
    buf = bytearray(raw)
    return cairo.ImageSurface.create_for_data(buf, cairo.FORMAT_ARGB32, w, h, stride)


def paint_image(cr: cairo.Context, img: Image.Image, x: float, y: float) -> None:
    """Paints a PIL image on a cairo context with its top left at (x, y)."""
    surf = to_surface(img)
    cr.save()
    cr.set_source_surface(surf, x, y)
    cr.paint()
    cr.restore()


# --------------------------------------------------------------------------- shapes


def rounded_rect(cr: cairo.Context, x: float, y: float, w: float, h: float, r: float) -> None:
    """Adds a rounded rectangle path."""
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def star_path(cr: cairo.Context, cx: float, cy: float, r_out: float, r_in: float,
              points: int = 5, rotation: float = -math.pi / 2, round_tips: float = 0.0) -> None:
    """Adds a star path (tips slightly rounded with `round_tips` > 0, in pixels)."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rotation + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_tips <= 0:
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        cr.close_path()
        return
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d1 = math.dist(p0, p1) or 1
        d2 = math.dist(p1, p2) or 1
        k = min(round_tips, d1 / 2, d2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) * k / d1, p1[1] + (p0[1] - p1[1]) * k / d1)
        b = (p1[0] + (p2[0] - p1[0]) * k / d2, p1[1] + (p2[1] - p1[1]) * k / d2)
        if i == 0:
            cr.move_to(*a)
        else:
            cr.line_to(*a)
        cr.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    cr.close_path()


def heart_path(cr: cairo.Context, cx: float, cy: float, size: float) -> None:
    """Adds a heart path that fits a size x size box centred at (cx, cy)."""
    s = size / 2
    cr.move_to(cx, cy + s * 0.95)
    cr.curve_to(cx - s * 1.35, cy + s * 0.05, cx - s * 0.95, cy - s * 1.05, cx, cy - s * 0.45)
    cr.curve_to(cx + s * 0.95, cy - s * 1.05, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95)
    cr.close_path()


def vgradient(y0: float, y1: float, top: Sequence[int], bottom: Sequence[int],
              a_top: float = 1.0, a_bottom: float = 1.0) -> cairo.LinearGradient:
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *rgb(top, a_top))
    g.add_color_stop_rgba(1, *rgb(bottom, a_bottom))
    return g


# --------------------------------------------------------------------------- effects on images


def drop_shadow(img: Image.Image, offset=(0, 6), blur: int = 6, alpha: float = 0.35,
                color: Sequence[int] = SHADOW, pad: int | None = None) -> Image.Image:
    """The image over a soft shadow. The canvas grows by `pad` on every side (default: enough
    for the blur and offset), so callers that need an exact size should draw the shadow
    inside their own canvas instead (see rounded_panel)."""
    if pad is None:
        pad = blur * 2 + max(abs(offset[0]), abs(offset[1]))
    w, h = img.size
    out = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    a = img.getchannel("A").point(lambda v: int(v * alpha))
    sh = Image.new("RGBA", img.size, tuple(color) + (0,))
    sh.putalpha(a)
    layer = Image.new("RGBA", out.size, (0, 0, 0, 0))
    layer.paste(sh, (pad + offset[0], pad + offset[1]))
    if blur > 0:
        layer = layer.filter(ImageFilter.GaussianBlur(blur))
    out = Image.alpha_composite(out, layer)
    out.alpha_composite(img, (pad, pad))
    return out


def outline(img: Image.Image, width: int, color: Sequence[int] = WHITE) -> Image.Image:
    """The image with a solid outline (a sticker edge) `width` px wide; canvas grows by width."""
    w, h = img.size
    out = Image.new("RGBA", (w + 2 * width, h + 2 * width), (0, 0, 0, 0))
    a = Image.new("L", out.size, 0)
    a.paste(img.getchannel("A"), (width, width))
    a = a.filter(ImageFilter.MaxFilter(width * 2 + 1))
    edge = Image.new("RGBA", out.size, tuple(color) + (255,))
    edge.putalpha(a)
    out = Image.alpha_composite(out, edge)
    out.alpha_composite(img, (width, width))
    return out


def tint(img: Image.Image, color: Sequence[int], amount: float = 1.0) -> Image.Image:
    """Recolours an image towards `color`, keeping its shading (multiply on a grey copy)."""
    rgba = img.convert("RGBA")
    grey = rgba.convert("L").convert("RGB")
    # lift greys so the darkest shade of the source becomes the colour itself
    col = Image.new("RGB", rgba.size, tuple(color))
    screen = ImageChops.screen(ImageChops.multiply(grey, col), ImageChops.multiply(
        ImageChops.invert(grey), Image.new("RGB", rgba.size, tuple(int(c * 0.6) for c in color))))
    out = Image.blend(rgba.convert("RGB"), screen, amount)
    out = out.convert("RGBA")
    out.putalpha(rgba.getchannel("A"))
    return out


def fit(img: Image.Image, w: int, h: int) -> Image.Image:
    """Scales DOWN (never up) to fit w x h, keeping the aspect ratio."""
    iw, ih = img.size
    k = min(w / iw, h / ih, 1.0)
    if k >= 1.0:
        return img
    return img.resize((max(1, round(iw * k)), max(1, round(ih * k))), Image.LANCZOS)


def paste_center(dst: Image.Image, src: Image.Image, cx: float, cy: float) -> None:
    """Composites `src` onto `dst` centred at (cx, cy) (pixels, y down)."""
    dst.alpha_composite(src, (int(round(cx - src.width / 2)), int(round(cy - src.height / 2))))


def trim(img: Image.Image, pad: int = 0) -> Image.Image:
    """Crops to the non-transparent area plus `pad` transparent pixels on each side."""
    box = img.getchannel("A").getbbox()
    if box is None:
        return img
    img = img.crop(box)
    if pad:
        out = Image.new("RGBA", (img.width + 2 * pad, img.height + 2 * pad), (0, 0, 0, 0))
        out.alpha_composite(img, (pad, pad))
        img = out
    return img


# --------------------------------------------------------------------------- emoji

_emoji_cache: dict = {}


def emoji_path(name: str) -> Path:
    """The SVG of a flat emoji by file stem, e.g. "crown", "princess-default"."""
    p = EMOJI_DIR / f"{name}.svg"
    if not p.exists():
        raise FileNotFoundError(f"no emoji '{name}' in {EMOJI_DIR} (did `npm ci` run?)")
    return p


def emoji(name: str, size: int, height: int | None = None) -> Image.Image:
    """A flat emoji rasterised by rsvg-convert to fit size x height (default square), keeping
    its aspect ratio, drawn directly at that size (crisp, never scaled afterwards)."""
    height = height or size
    key = (name, size, height)
    if key not in _emoji_cache:
        out = subprocess.run(
            ["rsvg-convert", "-w", str(size), "-h", str(height), "-a", "-f", "png",
             str(emoji_path(name))],
            check=True, stdout=subprocess.PIPE).stdout
        img = Image.open(io.BytesIO(out)).convert("RGBA")
        img.load()
        ctx().credit("Pictures", "Flat emoji from the npm package `fluentui-emoji` 1.3.0 "
                     "(Microsoft Fluent Emoji, MIT licence; see LICENSES/fluentui-emoji.txt).")
        _emoji_cache[key] = img
    return _emoji_cache[key].copy()


def svg(path: str | Path, w: int, h: int) -> Image.Image:
    """Any SVG file rasterised at w x h (aspect kept)."""
    out = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-a", "-f", "png",
                          str(path)], check=True, stdout=subprocess.PIPE).stdout
    img = Image.open(io.BytesIO(out)).convert("RGBA")
    img.load()
    return img


# --------------------------------------------------------------------------- text


def text_image(text: str, font_path: str = FONT_READ, size: int = 60,
               fill: Sequence[int] = WHITE, outline: Sequence[int] | None = PLUM,
               outline_width: int = 0, shadow: bool = False, pad: int = 2) -> Image.Image:
    """Text rendered tightly (with `pad`) in a font file at `size` px, with an optional outline
    (stroke around each glyph) and soft shadow. Returns RGBA cropped to the ink."""
    f = font(font_path, size)
    sw = outline_width if outline is not None else 0
    l, t, r, b = f.getbbox(text, stroke_width=sw)
    w, h = r - l + 2 * pad, b - t + 2 * pad
    img = Image.new("RGBA", (max(1, w), max(1, h)), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.text((pad - l, pad - t), text, font=f, fill=tuple(fill) + (255,),
           stroke_width=sw, stroke_fill=(tuple(outline) + (255,)) if sw else None)
    if shadow:
        img = drop_shadow(img, offset=(0, max(2, size // 20)), blur=max(2, size // 25), alpha=0.3)
    return img


def rainbow_text(text: str, font_path: str, size: int, colours: Sequence[Sequence[int]],
                 outline: Sequence[int] | None = WHITE, outline_width: int = 0,
                 pad: int = 2, offset: int = 0) -> Image.Image:
    """Text with each character in the next colour of `colours` (starting at `offset`), on a
    common baseline, with an optional outline; cropped to the ink plus `pad`."""
    f = font(font_path, size)
    sw = outline_width if outline is not None else 0
    l, t, r, b = f.getbbox(text, stroke_width=sw, anchor="ls")
    w, h = r - l + 2 * pad, b - t + 2 * pad
    img = Image.new("RGBA", (max(1, w), max(1, h)), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    ox, oy = pad - l, pad - t
    xs, x = [], 0.0
    for ch in text:
        xs.append(x)
        x += f.getlength(ch)
    if sw:
        for ch, cx in zip(text, xs):
            d.text((ox + cx, oy), ch, font=f, anchor="ls", fill=tuple(outline) + (255,),
                   stroke_width=sw, stroke_fill=tuple(outline) + (255,))
    for i, (ch, cx) in enumerate(zip(text, xs)):
        col = colours[(i + offset) % len(colours)]
        d.text((ox + cx, oy), ch, font=f, anchor="ls", fill=tuple(col) + (255,))
    return img


def fit_text(text: str, font_path: str, max_w: int, max_h: int, start: int, **kw) -> Image.Image:
    """text_image at the largest size <= start that fits max_w x max_h."""
    size = start
    while size > 8:
        img = text_image(text, font_path, size, **kw)
        if img.width <= max_w and img.height <= max_h:
            return img
        size -= 2
    return text_image(text, font_path, size, **kw)


# --------------------------------------------------------------------------- panels and buttons


def _panel_paint(cr, x, y, w, h, r, fill, border, border_width, gloss):
    # body: vertical gradient from a lighter top to the fill
    rounded_rect(cr, x, y, w, h, r)
    cr.set_source(vgradient(y, y + h, mix(fill, WHITE, 0.35), fill))
    cr.fill_preserve()
    if border is not None and border_width > 0:
        cr.set_line_width(border_width)
        cr.set_source_rgb(*rgb(border))
        cr.stroke()
    else:
        cr.new_path()
    if gloss:
        # a soft highlight band across the top third
        inset = border_width + 3
        gh = (h - 2 * inset) * 0.42
        rounded_rect(cr, x + inset, y + inset, w - 2 * inset, gh, max(1.0, r - inset))
        cr.set_source(vgradient(y + inset, y + inset + gh, WHITE, WHITE, 0.55, 0.0))
        cr.fill()


def rounded_panel(w: int, h: int, fill: Sequence[int] = PINK_LIGHT,
                  border: Sequence[int] | None = WHITE, radius: float | None = None,
                  border_width: float = 6, shadow: bool = True, gloss: bool = True,
                  shadow_offset: int = 5) -> Image.Image:
    """A w x h panel image (exact size): rounded body with a gradient, a border, a top gloss
    and a small shadow drawn INSIDE the canvas (the body is inset by the shadow offset at
    the bottom), so the image's size is the size the game lays out."""
    surf, cr = canvas(w, h)
    radius = min(w, h) * 0.22 if radius is None else radius
    bw = border_width if border is not None else 0
    half = bw / 2
    bottom = shadow_offset if shadow else 0
    x, y, pw, ph = half + 1, half + 1, w - bw - 2, h - bw - 2 - bottom
    if shadow:
        rounded_rect(cr, x, y + bottom, pw, ph, radius)
        cr.set_source_rgba(*rgb(SHADOW, 0.22))
        cr.fill()
    _panel_paint(cr, x, y, pw, ph, radius, fill, border, bw, gloss)
    return to_image(surf)


def glossy_button(size: int, fill: Sequence[int] = PINK, icon: Image.Image | str | None = None,
                  shape: str = "circle", height: int | None = None,
                  border: Sequence[int] = WHITE, border_width: float | None = None,
                  icon_scale: float = 0.62) -> Image.Image:
    """A candy-like button of exactly size x height px (default square): circle or rounded
    rectangle, gradient fill, white rim, gloss highlight, shadow inside the canvas, and an
    optional icon (a PIL image, or an emoji name rasterised to fit) centred on the face."""
    w, h = size, height or size
    surf, cr = canvas(w, h)
    bw = border_width if border_width is not None else max(3.0, min(w, h) * 0.055)
    sh = max(3, round(min(w, h) * 0.05))           # shadow offset, inside the canvas
    x0, y0 = bw / 2 + 1, bw / 2 + 1
    fw, fh = w - bw - 2, h - bw - 2 - sh
    dark = mix(fill, PLUM, 0.35)
    if shape == "circle":
        r = min(fw, fh) / 2
        cx, cy = w / 2, y0 + fh / 2
        cr.arc(cx, cy + sh, r, 0, 2 * math.pi)
        cr.set_source_rgba(*rgb(SHADOW, 0.25))
        cr.fill()
        cr.arc(cx, cy, r, 0, 2 * math.pi)
        g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05)
        g.add_color_stop_rgb(0, *rgb(mix(fill, WHITE, 0.45)))
        g.add_color_stop_rgb(0.7, *rgb(fill))
        g.add_color_stop_rgb(1, *rgb(dark))
        cr.set_source(g)
        cr.fill_preserve()
        cr.set_line_width(bw)
        cr.set_source_rgb(*rgb(border))
        cr.stroke()
        # gloss: an ellipse on the upper half
        cr.save()
        cr.translate(cx, cy - r * 0.45)
        cr.scale(r * 0.62, r * 0.34)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
        cr.set_source(vgradient(cy - r * 0.8, cy - r * 0.1, WHITE, WHITE, 0.6, 0.0))
        cr.fill()
        face = (cx, cy, r * 2 * icon_scale, r * 2 * icon_scale)
    else:
        r = min(fw, fh) * 0.3
        rounded_rect(cr, x0, y0 + sh, fw, fh, r)
        cr.set_source_rgba(*rgb(SHADOW, 0.25))
        cr.fill()
        rounded_rect(cr, x0, y0, fw, fh, r)
        g = cairo.LinearGradient(0, y0, 0, y0 + fh)
        g.add_color_stop_rgb(0, *rgb(mix(fill, WHITE, 0.4)))
        g.add_color_stop_rgb(0.6, *rgb(fill))
        g.add_color_stop_rgb(1, *rgb(dark))
        cr.set_source(g)
        cr.fill_preserve()
        cr.set_line_width(bw)
        cr.set_source_rgb(*rgb(border))
        cr.stroke()
        inset = bw + 3
        rounded_rect(cr, x0 + inset, y0 + inset, fw - 2 * inset, fh * 0.4, max(1.0, r - inset))
        cr.set_source(vgradient(y0 + inset, y0 + fh * 0.45, WHITE, WHITE, 0.55, 0.0))
        cr.fill()
        face = (w / 2, y0 + fh / 2, fw * icon_scale, fh * icon_scale)
    img = to_image(surf)
    if icon is not None:
        if isinstance(icon, str):
            icon = emoji(icon, int(face[2]), int(face[3]))
        else:
            icon = fit(icon, int(face[2]), int(face[3]))
        paste_center(img, icon, face[0], face[1])
    return img


def phone_screen(top: Sequence[int] = PINK_LIGHT, bottom: Sequence[int] = PINK,
                 pattern: str | None = "dots", pattern_color: Sequence[int] = WHITE,
                 pattern_alpha: float = 0.35, seed: str = "screen",
                 w: int = SCREEN_W, h: int = SCREEN_H) -> Image.Image:
    """A phone screen picture of exactly SCREEN_W x SCREEN_H: rounded corners, a vertical
    gradient and a faint pattern ("dots", "hearts", "stars" or None), plus a soft inner
    shadow along the top edge so it reads as glass set into the phone."""
    surf, cr = canvas(w, h)
    rounded_rect(cr, 0, 0, w, h, SCREEN_RADIUS)
    cr.clip()
    cr.set_source(vgradient(0, h, top, bottom))
    cr.paint()
    r = rng(seed)
    if pattern:
        cr.set_source_rgba(*rgb(pattern_color, pattern_alpha))
        step = 56
        for j, y in enumerate(range(step // 2, h + step, step)):
            for x in range((step // 2) * (j % 2), w + step, step):
                jx, jy = x + r.uniform(-4, 4), y + r.uniform(-4, 4)
                if pattern == "dots":
                    cr.arc(jx, jy, 6, 0, 2 * math.pi)
                    cr.fill()
                elif pattern == "hearts":
                    heart_path(cr, jx, jy, 16)
                    cr.fill()
                elif pattern == "stars":
                    star_path(cr, jx, jy, 10, 4.5, round_tips=1.5)
                    cr.fill()
    # inner shadow along the top edge
    cr.set_source(vgradient(0, 24, SHADOW, SHADOW, 0.22, 0.0))
    cr.rectangle(0, 0, w, 24)
    cr.fill()
    # a diagonal glass glint in the top-left corner
    cr.move_to(0, h * 0.34)
    cr.line_to(w * 0.34, 0)
    cr.line_to(w * 0.46, 0)
    cr.line_to(0, h * 0.43)
    cr.close_path()
    cr.set_source_rgba(1, 1, 1, 0.16)
    cr.fill()
    return to_image(surf)


def phone_shell(cr: cairo.Context, bw: float, bh: float, rad: float = 78) -> None:
    """The toy phone's pink body on a canvas bw x bh (y down): a soft shadow inside the canvas,
    the body with a sideways gradient and a rose rim, and its lighter inner face. The screen,
    bezel details and buttons are drawn on top by each phone picture."""
    rounded_rect(cr, 6, 8, bw - 8, bh - 10, rad)
    cr.set_source_rgba(*rgb(SHADOW, 0.22))
    cr.fill()
    rounded_rect(cr, 3, 2, bw - 8, bh - 10, rad)
    g = cairo.LinearGradient(0, 0, bw, 0)
    g.add_color_stop_rgb(0.0, *rgb(mix(HOT_PINK, WHITE, 0.15)))
    g.add_color_stop_rgb(0.5, *rgb(mix(PINK, WHITE, 0.1)))
    g.add_color_stop_rgb(1.0, *rgb(HOT_PINK))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(5)
    cr.set_source_rgb(*rgb(ROSE))
    cr.stroke()
    rounded_rect(cr, 13, 12, bw - 28, bh - 30, rad - 10)
    cr.set_source(vgradient(0, bh, mix(PINK, WHITE, 0.35), PINK))
    cr.fill()


def sparkle(size: int, core: Sequence[int] = WHITE, glow: Sequence[int] = YELLOW_LIGHT,
            glow_alpha: float = 0.55) -> Image.Image:
    """A four-pointed sparkle with a soft glow."""
    surf, cr = canvas(size, size)
    c = size / 2
    g = cairo.RadialGradient(c, c, 0, c, c, c)
    g.add_color_stop_rgba(0, *rgb(glow, glow_alpha))
    g.add_color_stop_rgba(1, *rgb(glow, 0))
    cr.set_source(g)
    cr.paint()
    r_out, r_in = c * 0.95, c * 0.16
    cr.move_to(c, c - r_out)
    for i in range(4):
        a_tip = -math.pi / 2 + i * math.pi / 2
        a_next = a_tip + math.pi / 2
        mid = a_tip + math.pi / 4
        cr.curve_to(c + math.cos(mid) * r_in, c + math.sin(mid) * r_in,
                    c + math.cos(mid) * r_in, c + math.sin(mid) * r_in,
                    c + math.cos(a_next) * r_out, c + math.sin(a_next) * r_out)
    cr.close_path()
    cr.set_source_rgb(*rgb(core))
    cr.fill()
    cr.arc(c, c, c * 0.14, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 1)
    cr.fill()
    return to_image(surf)


def speaker_icon(size: int, color: Sequence[int] = WHITE, waves: int = 2) -> Image.Image:
    """A loudspeaker with sound waves (sound on/off buttons)."""
    surf, cr = canvas(size, size)
    s = size
    cr.move_to(s * 0.12, s * 0.38)
    cr.line_to(s * 0.28, s * 0.38)
    cr.line_to(s * 0.50, s * 0.18)
    cr.line_to(s * 0.50, s * 0.82)
    cr.line_to(s * 0.28, s * 0.62)
    cr.line_to(s * 0.12, s * 0.62)
    cr.close_path()
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(s * 0.06)
    cr.set_source_rgb(*rgb(color))
    cr.fill_preserve()
    cr.stroke()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(s * 0.075)
    for k in range(waves):
        rr = s * (0.16 + 0.15 * k)
        cr.arc(s * 0.52, s * 0.5, rr, -0.9, 0.9)
        cr.stroke()
    return to_image(surf)


def note_icon(size: int, color: Sequence[int] = WHITE) -> Image.Image:
    """Two joined eighth notes (music on/off buttons)."""
    surf, cr = canvas(size, size)
    s = size
    cr.set_source_rgb(*rgb(color))
    for x in (0.30, 0.72):
        cr.save()
        cr.translate(s * (x - 0.08), s * 0.76)
        cr.scale(s * 0.14, s * 0.10)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
        cr.fill()
        cr.rectangle(s * (x + 0.02), s * 0.22, s * 0.07, s * 0.56)
        cr.fill()
    cr.move_to(s * 0.32, s * 0.22)
    cr.line_to(s * 0.81, s * 0.12)
    cr.line_to(s * 0.81, s * 0.28)
    cr.line_to(s * 0.32, s * 0.38)
    cr.close_path()
    cr.fill()
    return to_image(surf)


def slash(img: Image.Image, color: Sequence[int] = ROSE, width: float | None = None) -> Image.Image:
    """Draws a soft "off" slash (white-edged diagonal bar) across an image (for mute toggles)."""
    w, h = img.size
    surf, cr = canvas(w, h)
    width = width or min(w, h) * 0.09
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    a, b = (w * 0.24, h * 0.22), (w * 0.76, h * 0.74)
    for lw, col in ((width + 6, WHITE), (width, color)):
        cr.set_line_width(lw)
        cr.set_source_rgb(*rgb(col))
        cr.move_to(*a)
        cr.line_to(*b)
        cr.stroke()
    out = img.copy()
    out.alpha_composite(to_image(surf))
    return out


# --------------------------------------------------------------------------- writers


def save_png(img: Image.Image, name: str, folder: Path | None = None) -> Path:
    """Writes an RGBA PNG deterministically (no metadata chunks, fixed compression) under
    assets/images/ (or `folder`). Returns the path."""
    folder = folder or ctx().images
    path = folder / name
    img = img.convert("RGBA")
    # fully transparent pixels: zero their colour so identical pictures give identical bytes
    # and bilinear filtering in the game never bleeds stray colours at the edges
    a = img.getchannel("A")
    mask = a.point(lambda v: 255 if v == 0 else 0)
    img.paste((0, 0, 0, 0), mask=mask)
    buf = io.BytesIO()
    img.save(buf, format="PNG", compress_level=9, optimize=False)
    _write_if_changed(path, buf.getvalue())
    return _record(path)


def _write_if_changed(path: Path, data: bytes) -> None:
    if path.exists() and path.read_bytes() == data:
        return
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def copy_file(src: str | Path, dst: Path) -> Path:
    _write_if_changed(dst, Path(src).read_bytes())
    return _record(dst)


def copy_font(src: str | Path, name: str) -> Path:
    """Ships a font file under the game's name in assets/fonts/."""
    return copy_file(src, ctx().fonts / name)


def license_text(name: str, text: str) -> Path:
    """Writes a licence text to assets/LICENSES/<name>."""
    path = ctx().licenses / name
    _write_if_changed(path, text.encode("utf-8"))
    return _record(path)


# --------------------------------------------------------------------------- sound
# All sounds: mono, 44.1 kHz, 16-bit, then MP3 at 64 kbit/s mono (lame -b 64 -m m).
# sox always runs with -R (repeatable: fixed seeds for dither and noise) and -D where it
# writes the final WAV, so two runs give the same bytes.

RATE = 44100
SOX = ["sox", "-R", "-V1"]


def sox(*args: str | Path) -> None:
    subprocess.run([*SOX, *map(str, args)], check=True)


def mp3(wav: str | Path, name: str, trim_start: bool = True, normalize_db: float | None = -1.0,
        tail_fade: float = 0.0, folder: Path | None = None) -> Path:
    """Encodes a WAV to assets/sounds/<name> (mono 44.1 kHz, 64 kbit/s): leading silence
    trimmed (so the sound answers a tap at once), peak-normalised to `normalize_db` dBFS,
    optional fade-out at the end."""
    wav = Path(wav)
    prepared = ctx().tmp(Path(name).stem + ".prep.wav")
    chain: list[str] = []
    if tail_fade > 0:   # first, while the length is still known
        chain += ["fade", "t", "0", "-0", str(tail_fade)]
    if trim_start:
        chain += ["silence", "1", "0.02", "0.5%"]
    if normalize_db is not None:
        chain += ["gain", "-n", str(normalize_db)]
    sox(wav, "-D", "-b", "16", "-c", "1", "-r", str(RATE), prepared, *chain)
    out = (folder or ctx().sounds) / name
    tmp_out = ctx().tmp(name)
    subprocess.run(["lame", "--quiet", "-b", "64", "-m", "m", "--resample", "44.1",
                    "--noreplaygain", str(prepared), str(tmp_out)], check=True)
    _write_if_changed(out, tmp_out.read_bytes())
    return _record(out)


# Every voice of the game is spoken by Festival with the CMU Arctic "slt" HTS voice (a natural
# US English female voice, Debian package festvox-us-slt-hts): a child learning letters and words
# must understand each one. Delivery for small children: about a fifth slower than Festival's
# default, a semitone lower and warm (a soft bass lift, softened sibilants), silence trimmed to a
# short natural lead-in (so a tap answers at once and stops keep their closure), every voice at
# the same loudness. The recogniser test in tests/assets checks each file against its text; it
# understood more of the words a semitone lower and fewer a semitone higher, so no pitch lift.
FESTIVAL_SETUP = TOOL_DIR / "festival" / "voice.scm"
VOICE_RATE = 0.85          # HTS speaking rate (1 = Festival's default pace)
VOICE_SPEED = 0.94         # sox speed after synthesis: a semitone lower and a little slower
VOICE_LEAD = 0.03          # seconds of the voice's own quiet kept before the first sound
VOICE_TAIL = 0.08          # ... and after the last
VOICE_EDGE_DB = -45.0      # where speech starts and ends, relative to the file's peak
VOICE_RMS_DB = -17.0       # loudness of the spoken part
VOICE_PEAK_DB = -1.0       # never louder than this at any sample


def _speech_bounds(wav: Path, edge_db: float, window: float = 0.005) -> tuple:
    """(start, end, length) in seconds: the first and last 5 ms windows whose peak is above
    `edge_db` relative to the file's peak. 16-bit mono WAV."""
    import array
    import wave
    with wave.open(str(wav)) as w:
        rate = w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    if not samples:
        return 0.0, 0.0, 0.0
    step = max(1, int(rate * window))
    peaks = [max(abs(v) for v in samples[i:i + step]) for i in range(0, len(samples), step)]
    limit = max(peaks) * 10 ** (edge_db / 20)
    loud = [k for k, p in enumerate(peaks) if p > limit] or [0]
    return loud[0] * step / rate, min(len(samples), (loud[-1] + 1) * step) / rate, \
        len(samples) / rate


def _levels(wav: Path) -> tuple:
    """(RMS dBFS, peak dBFS) of a WAV, from sox's stats."""
    out = subprocess.run([*SOX, str(wav), "-n", "stats"], check=True, capture_output=True,
                         text=True).stderr
    values = {}
    for line in out.splitlines():
        key, _, rest = line.partition(" dB")
        if rest:
            values[key.strip()] = float(rest.split()[0])
    return values["RMS lev"], values["Pk lev"]


def speak(text: str, stem: str, rate: float = VOICE_RATE) -> Path:
    """Speaks `text` into a scratch WAV (44.1 kHz mono) with the game's voice, trimmed and at
    the game's voice loudness; for mixing a voice into a jingle. `voice` ships one directly.
    `rate`: the HTS speaking rate, for a voice that must fit a cue."""
    raw = ctx().tmp(stem + ".festival.wav")
    # the text goes in on stdin, never into the Scheme, so no text can change what Festival runs
    subprocess.run(["text2wave", "-eval", str(FESTIVAL_SETUP),
                    "-eval", f"(tiara_voice_rate {rate:.3f})", "-o", str(raw)],
                   input=text.encode("utf-8"), check=True, capture_output=True)
    shaped = ctx().tmp(stem + ".shaped.wav")
    # headroom first (Festival speaks close to full scale), then the slower, lower delivery and
    # warmth: rumble off, a soft lift at 200 Hz, sibilants a little softer
    chain = ["gain", "-6"]
    if VOICE_SPEED != 1.0:
        chain += ["speed", f"{VOICE_SPEED:.4f}"]
    chain += ["highpass", "70", "bass", "+2", "200", "treble", "-2", "6000"]
    sox(raw, "-D", "-b", "16", "-c", "1", "-r", str(RATE), shaped, *chain)
    start, end, length = _speech_bounds(shaped, VOICE_EDGE_DB)
    start = max(0.0, start - VOICE_LEAD)
    end = min(length, end + VOICE_TAIL)
    trimmed = ctx().tmp(stem + ".trimmed.wav")
    # HTS ends an utterance with a very short pause, so a last "s" can run to the end of its
    # output: the fade-out is long enough to end even that softly
    sox(shaped, "-D", trimmed, "trim", f"{start:.4f}", f"={end:.4f}",
        "fade", "h", "0.005", "-0", "0.05")
    rms, peak = _levels(trimmed)
    gain = min(VOICE_RMS_DB - rms, VOICE_PEAK_DB - peak)
    out = ctx().tmp(stem + ".voice.wav")
    sox(trimmed, "-D", out, "gain", f"{gain:.2f}")
    return out


def voice(text: str, name: str, heard: str | None = None,
          max_seconds: float | None = None) -> Path:
    """Speaks `text` into assets/sounds/<name> with the game's one voice (see `speak`) and
    lists it in assets/voices/<group>.tsv, from which the recogniser test knows what each
    file must say. `heard`: the words the recogniser must hear when they differ from the text
    (a spelling the recogniser's dictionary knows); by default the text's words, lower-case.
    `max_seconds`: the longest the file may last (a cue that cuts it): the voice then speaks
    just fast enough, from the synthesiser itself, so no word loses its end."""
    rate = VOICE_RATE
    for _ in range(4):
        out = mp3(speak(text, Path(name).stem, rate), name, trim_start=False, normalize_db=None)
        length = _seconds(out)
        if max_seconds is None or length <= max_seconds:
            break
        rate *= length / max_seconds * 1.02
    else:
        raise ValueError(f"{name}: \"{text}\" does not fit in {max_seconds} s")
    c = ctx()
    heard = heard if heard is not None else heard_words(text)
    c.voices[name] = (c.group, text, heard, RECOGNISER_ALIKE.get(heard, ""))
    return out


# Texts the recogniser hears as another text of the game whatever the delivery (slower, faster,
# higher, lower, with "!" or "?", in a phrase): measured, not guessed. This voice's "O" glides from
# an open start, which the recogniser's model reads as the letter name "L"; its "Nut" it hears as
# "nine", and the same glide's "l"-like end it also takes for the end of "twelve". The recogniser
# test leaves only these from the file's alternatives; it must still beat every other text of the
# game. Separate several with "|".
RECOGNISER_ALIKE = {
    "o": "l|twelve",
    "nut": "nine",
}


# The recogniser test hears every spoken file after this phrase in the same voice, as listening
# tests of synthetic speech do: a lone syllable is too short for the recogniser to adapt to a
# voice. The game never plays it (it lives beside the voice lists, not among the sounds).
CARRIER_TEXT = "Please say the word"
CARRIER_FILE = "Recogniser_carrier.mp3"


def recogniser_carrier() -> Path:
    """Writes assets/voices/Recogniser_carrier.mp3 and its line in assets/voices/_carrier.tsv."""
    folder = ctx().assets / "voices"
    folder.mkdir(parents=True, exist_ok=True)
    out = mp3(speak(CARRIER_TEXT, "carrier"), CARRIER_FILE, trim_start=False, normalize_db=None,
              folder=folder)
    listing = folder / "_carrier.tsv"
    _write_if_changed(listing, (f"# the recogniser test's carrier phrase: file, text, words heard\n"
                                f"{CARRIER_FILE}\t{CARRIER_TEXT}\t{heard_words(CARRIER_TEXT)}\n")
                      .encode("utf-8"))
    _record(listing)
    return out


def _seconds(path: Path) -> float:
    return float(subprocess.run(["soxi", "-D", str(path)], check=True, capture_output=True,
                                text=True).stdout.strip())


def heard_words(text: str) -> str:
    """The words a listener hears in `text`: lower case, punctuation dropped ("X-ray fish!"
    -> "x-ray fish")."""
    import re
    return " ".join(re.findall(r"[a-z0-9']+(?:-[a-z0-9']+)*", text.lower()))


def effect(name: str, *chain: str, duration: float = 0.5, synth: Sequence[str] | None = None,
           normalize_db: float = -3.0) -> Path:
    """A synthesised effect: `sox -n out.wav synth <duration> <synth...> <chain...>`, then MP3.
    Example: effect("Pop.mp3", "fade", "q", "0", "0.15", "0.1", duration=0.15,
    synth=["sine", "600-1200"])."""
    wav = ctx().tmp(Path(name).stem + ".fx.wav")
    synth = list(synth or ["sine", "880"])
    sox("-n", "-D", "-b", "16", "-c", "1", "-r", str(RATE), wav, "synth", str(duration), *synth,
        *chain)
    return mp3(wav, name, trim_start=True, normalize_db=normalize_db)


def mix_wavs(out: Path, inputs: Sequence[Path], volumes: Sequence[float] | None = None) -> Path:
    """Mixes WAVs (same rate, mono) into `out`; shorter inputs are padded with silence."""
    args: list[str] = ["-m"]
    for i, p in enumerate(inputs):
        if volumes:
            args += ["-v", str(volumes[i])]
        args.append(str(p))
    sox(*args, "-D", out)
    return out


def concat_wavs(out: Path, inputs: Sequence[Path]) -> Path:
    sox(*inputs, "-D", out)
    return out


NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
              "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def note_freq(note: str) -> float:
    """"A4" -> 440.0; "C#5", "Bb3" ... (equal temperament)."""
    name, octave = note[:-1], int(note[-1])
    midi = 12 * (octave + 1) + NOTE_INDEX[name]
    return 440.0 * 2 ** ((midi - 69) / 12)


def _note_wav(path: Path, note, seconds: float, wave: str, attack: float,
              release: float, volume: float, octave_mix: float = 0.2) -> Path:
    """One note (or chord: a tuple of notes; or None: silence) as a mono WAV of `seconds`."""
    if note is None:
        sox("-n", "-D", "-b", "16", "-c", "1", "-r", str(RATE), path, "trim", "0",
            f"{seconds:.5f}")
        return path
    notes = [note] if isinstance(note, str) else list(note)
    synth: list[str] = []
    for n in notes:
        f = note_freq(n)
        # the wave plus a quiet octave above: a soft music-box tone
        synth += [wave, f"{f:.3f}", "sine", f"{2 * f:.3f}"]
    remix = ",".join(f"{2 * i + 1}v{(1 - octave_mix) / len(notes):.3f},"
                     f"{2 * i + 2}v{octave_mix / len(notes):.3f}" for i in range(len(notes)))
    sox("-n", "-D", "-b", "16", "-r", str(RATE), path,
        "synth", f"{seconds:.5f}", *synth,
        "remix", remix,
        "fade", "q", f"{min(attack, seconds / 3):.4f}", f"{seconds:.5f}",
        f"{min(release, seconds * 0.9):.4f}",
        "vol", f"{volume:.3f}")
    return path


def render_line(tag: str, line: Sequence[tuple], tempo: float, wave: str = "triangle",
                volume: float = 0.7, attack: float = 0.015, release_k: float = 0.7,
                octave_mix: float = 0.2) -> Path:
    """A line of (note-or-chord-or-None, beats) as one WAV; `release_k` is the share of each
    note that fades out (0.7: plucked, music-box like; 0.3: sustained)."""
    beat = 60.0 / tempo
    parts = []
    for i, (n, beats) in enumerate(line):
        secs = beats * beat
        p = ctx().tmp(f"{tag}.{i}.wav")
        _note_wav(p, n, secs, wave, attack, secs * release_k, volume, octave_mix)
        parts.append(p)
    return concat_wavs(ctx().tmp(f"{tag}.wav"), parts)


def tune(name: str, notes: Sequence[tuple], tempo: float = 100.0, wave: str = "triangle",
         bass: Sequence[tuple] | None = None, bass_wave: str = "sine", repeat: int = 1,
         reverb: bool = True, tail_fade: float = 0.6, normalize_db: float = -3.0,
         melody_volume: float = 0.7, bass_volume: float = 0.45,
         parts: Sequence[dict] | None = None, lowpass: int | None = 4000) -> Path:
    """A gentle melody to assets/sounds/<name>. `notes` is a sequence of (note, beats) with
    note like "E5", a chord tuple ("C4", "E4", "G4") or None for a rest; `bass` likewise
    (optional); `parts` adds more lines as dicts of render_line's keyword arguments plus
    "notes". `tempo` in beats per minute. The whole piece is repeated `repeat` times.
    Soft envelopes, light reverb, a gentle low-pass."""
    stem = Path(name).stem
    lines = [render_line(f"{stem}.mel", notes, tempo, wave, melody_volume)]
    if bass:
        lines.append(render_line(f"{stem}.bass", bass, tempo, bass_wave, bass_volume,
                                 attack=0.03, release_k=0.6, octave_mix=0.1))
    for k, part in enumerate(parts or []):
        kw = dict(part)
        line = kw.pop("notes")
        lines.append(render_line(f"{stem}.part{k}", line, tempo, **kw))
    mixed = ctx().tmp(f"{stem}.mix.wav")
    if len(lines) > 1:
        mix_wavs(mixed, lines)
    else:
        shutil.copy(lines[0], mixed)
    if repeat > 1:
        many = ctx().tmp(f"{stem}.x{repeat}.wav")
        concat_wavs(many, [mixed] * repeat)
        mixed = many
    final = ctx().tmp(f"{stem}.final.wav")
    chain = ["reverb", "25", "50", "60"] if reverb else []
    if lowpass:   # soften the triangle's upper harmonics
        chain += ["lowpass", str(lowpass)]
    sox(mixed, "-D", final, *chain, "remix", "-")
    return mp3(final, name, trim_start=True, normalize_db=normalize_db, tail_fade=tail_fade)


# --------------------------------------------------------------------------- particles

GL_ZERO, GL_ONE = 0, 1
GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 770, 771
GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA = 772, 773

PARTICLE_DEFAULTS = {
    "configName": "",
    "maxParticles": 100,
    "duration": 1.0,                 # seconds; -1 emits forever
    "emitterType": 0,                # 0 gravity, 1 radius
    "angle": 90.0, "angleVariance": 0.0,
    "speed": 100.0, "speedVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "startParticleSize": 32.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": 32.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0,
    "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0,
    "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
    "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "blendFuncSource": GL_SRC_ALPHA,
    "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
    "textureFileName": "particle.png",
}
_INT_KEYS = {"blendFuncSource", "blendFuncDestination"}


def color_keys(prefix: str, c: Sequence[int], alpha: float = 1.0) -> dict:
    """{"<prefix>Red": .., "Green", "Blue", "Alpha"} from a palette colour; prefix is
    "startColor", "finishColor", "startColorVariance" or "finishColorVariance"."""
    return {f"{prefix}Red": c[0] / 255.0, f"{prefix}Green": c[1] / 255.0,
            f"{prefix}Blue": c[2] / 255.0, f"{prefix}Alpha": alpha}


def _fmt_real(v: float) -> str:
    s = f"{float(v):.6f}".rstrip("0").rstrip(".")
    return s if s not in ("-0", "") else "0"


def particle_plist(name: str, params: dict) -> Path:
    """Writes a particle-designer description (XML property list) to assets/particles/<name>.
    Unknown keys are written too; numbers as <real> (blend functions as <integer> GL enums)."""
    p = dict(PARTICLE_DEFAULTS)
    p.update(params)
    if not p.get("configName"):
        p["configName"] = Path(name).stem
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(p):
        v = p[k]
        lines.append(f"\t<key>{k}</key>")
        if isinstance(v, str):
            esc = v.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            lines.append(f"\t<string>{esc}</string>")
        elif k in _INT_KEYS:
            lines.append(f"\t<integer>{int(v)}</integer>")
        else:
            lines.append(f"\t<real>{_fmt_real(v)}</real>")
    lines += ["</dict>", "</plist>", ""]
    path = ctx().particles / name
    _write_if_changed(path, "\n".join(lines).encode("utf-8"))
    return _record(path)


# --------------------------------------------------------------------------- randomness


def rng(seed: str | int) -> random.Random:
    """A private, seeded generator (seed by a name, e.g. the asset's file name)."""
    if isinstance(seed, str):
        seed = sum((i + 1) * b for i, b in enumerate(seed.encode("utf-8")))
    return random.Random(seed)


__all__ = [n for n in dir() if not n.startswith("_")]
