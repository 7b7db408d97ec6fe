"""Scratch and reveal (menu entry 10): the button panel, the three mode buttons, the pencil in
three widths, the hand hint, the three round brushes (the cake uses the smallest too) and the
thirty covers over the shared pictures of group scratchpictures (which runs before this one).

Geometry the game depends on (design units, origin bottom left):
- picture and cover: the pictures' own canvas, 481 x 655 centred at (382.5, 575.4); every cover
  is opaque wherever its picture is, so nothing of the picture shows before it is scratched, and
  is plainly a scratch-card surface: bright colours ("_color"), black and white ("_blackW") or
  silver grey ("_gray");
- panel 470 x 80 centred at (383.5, 238.99), on the phone's screen (y 195..887) under the card,
  which the game shows at 0.9 (y 280.65..870.15); its buttons, 72 across, stand at
  x 213.78, 326.1, 434.42 (about 110 apart) and the pencil at 550.23;
- brushes 48, 72 and 100 across, each with a fully opaque core (erasing needs one);
- the hand's fingertip is the centre of its picture (the game moves the picture's centre).
"""

import math

import cairo
from PIL import Image

import style as S

MODES = [("scratch1bg%d_color.png", "scratch1bg%d_img.png", "color"),
         ("scratch2bg%d_blackW.png", "scratch2bg%d_img.png", "blackW"),
         ("scratch3bg%d_gray.png", "scratch3bg%d_img.png", "gray")]


def _cover_surface(w, h, kind, n):
    surf, cr = S.canvas(w, h)
    r = S.rng(f"cover-{kind}-{n}")
    if kind == "color":
        # pastel rainbow stripes at an angle that changes with the picture
        colours = [S.HOT_PINK, S.ORANGE, S.YELLOW, S.MINT, S.SKY, S.LILAC]
        cr.save()
        cr.translate(w / 2, h / 2)
        cr.rotate(math.radians(20 + 14 * n))
        band = 60
        for i, x in enumerate(range(-900, 900, band)):
            cr.rectangle(x, -900, band, 1800)
            cr.set_source_rgb(*S.rgb(colours[(i + n) % len(colours)]))
            cr.fill()
        cr.restore()
        dots = (S.WHITE, 0.5)
        mark = (S.WHITE, S.PLUM)
    elif kind == "blackW":
        cr.rectangle(0, 0, w, h)
        cr.set_source_rgb(*S.rgb((28, 24, 30)))
        cr.fill()
        dots = (S.WHITE, 0.9)
        mark = (S.WHITE, (28, 24, 30))
    else:
        g = cairo.LinearGradient(0, 0, w, h)
        for t, v in ((0, 0.78), (0.3, 0.62), (0.5, 0.84), (0.7, 0.6), (1, 0.75)):
            g.add_color_stop_rgb(t, v, v, v + 0.02)
        cr.rectangle(0, 0, w, h)
        cr.set_source(g)
        cr.fill()
        dots = ((245, 245, 250), 0.8)
        mark = ((250, 250, 252), (110, 110, 118))
    # sparkles and stars all over
    cr.set_source_rgba(*S.rgb(dots[0], dots[1]))
    for i in range(70):
        x, y = r.uniform(0, w), r.uniform(0, h)
        if i % 4 == 0:
            S.star_path(cr, x, y, r.uniform(9, 16), r.uniform(4, 6), round_tips=1.5)
        else:
            cr.arc(x, y, r.uniform(2.5, 6), 0, 2 * math.pi)
        cr.fill()
    # a big "?" coin in the middle: there is something under here
    cx, cy, rad = w / 2, h / 2, 78
    cr.arc(cx, cy, rad, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(mark[0]))
    cr.fill_preserve()
    cr.set_line_width(8)
    cr.set_source_rgb(*S.rgb(mark[1]))
    cr.stroke()
    img = S.to_image(surf)
    q = S.text_image("?", S.FONT_BLACK, 120, fill=mark[1], outline=None)
    S.paste_center(img, q, cx, cy + 4)
    return img


def covers(ctx):
    for cover_name, picture_name, kind in MODES:
        for n in range(1, 11):
            picture = Image.open(ctx.images / (picture_name % n)).convert("RGBA")
            cover = _cover_surface(picture.width, picture.height, kind, n)
            # opaque exactly where the picture is: none of it shows until scratched
            solid = picture.getchannel("A").point(lambda v: 255 if v > 0 else 0)
            cover.putalpha(solid)
            S.save_png(cover, cover_name % n)


# --------------------------------------------------------------------------- buttons
# the picture above comes down to y 248 and the buttons stand at y 214: 72 high keeps them whole
BUTTON = 72


def _mode_icon(kind):
    surf, cr = S.canvas(64, 64)
    if kind == "color":
        colours = [S.HOT_PINK, S.ORANGE, S.YELLOW, S.MINT, S.SKY, S.LILAC]
        for i, c in enumerate(colours):
            cr.move_to(32, 32)
            cr.arc(32, 32, 28, i * math.pi / 3, (i + 1) * math.pi / 3)
            cr.close_path()
            cr.set_source_rgb(*S.rgb(c))
            cr.fill()
    elif kind == "blackW":
        cr.arc(32, 32, 28, 0, 2 * math.pi)
        cr.set_source_rgb(1, 1, 1)
        cr.fill()
        cr.move_to(32, 4)
        cr.arc(32, 32, 28, -math.pi / 2, math.pi / 2)
        cr.close_path()
        cr.set_source_rgb(0.1, 0.1, 0.12)
        cr.fill()
    else:
        for i, v in enumerate((0.35, 0.55, 0.75, 0.92)):
            cr.move_to(32, 32)
            cr.arc(32, 32, 28, i * math.pi / 2, (i + 1) * math.pi / 2)
            cr.close_path()
            cr.set_source_rgb(v, v, v)
            cr.fill()
    cr.arc(32, 32, 28, 0, 2 * math.pi)
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    return S.to_image(surf)


def buttons():
    fills = {"color": S.PINK, "blackW": S.LILAC, "gray": S.SKY}
    for i, kind in enumerate(("color", "blackW", "gray"), start=1):
        S.save_png(S.glossy_button(BUTTON, fills[kind], _mode_icon(kind), icon_scale=0.66),
                   f"scratchlevel{i}.png")
    # pencil k draws width 4 - k: pencil1 is the widest scratch, pencil3 the finest
    for k, dot in ((1, 24), (2, 16), (3, 9)):
        surf, cr = S.canvas(64, 64)
        cr.translate(32, 32)
        cr.rotate(math.radians(-45))
        S.rounded_rect(cr, -9, -28, 18, 40, 4)
        cr.set_source_rgb(*S.rgb(S.YELLOW))
        cr.fill_preserve()
        cr.set_line_width(2.5)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.stroke()
        cr.move_to(-9, 12)
        cr.line_to(0, 28)
        cr.line_to(9, 12)
        cr.close_path()
        cr.set_source_rgb(*S.rgb((246, 214, 160)))
        cr.fill_preserve()
        cr.stroke()
        icon = S.to_image(surf)
        face = S.glossy_button(BUTTON, S.MINT, None)
        surf2, cr2 = S.canvas(BUTTON, BUTTON)
        cr2.arc(BUTTON * 0.66, BUTTON * 0.64, dot / 2, 0, 2 * math.pi)
        cr2.set_source_rgb(*S.rgb(S.PLUM))
        cr2.fill()
        face.alpha_composite(S.to_image(surf2))
        S.paste_center(face, S.fit(icon, 40, 40), BUTTON * 0.4, BUTTON * 0.4)
        S.save_png(face, f"pencil{k}.png")
    S.save_png(S.rounded_panel(470, 80, fill=S.LILAC_LIGHT, border=S.WHITE, radius=30), "panel.png")


def hand():
    """A pointing hand whose fingertip is at the centre of the picture."""
    size = 150
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    finger = S.outline(S.emoji("backhand-index-pointing-up-default", 72), 3)
    # the emoji's fingertip is near its top middle: put that on the centre
    S.paste_center(img, finger, size / 2 + 4, size / 2 + finger.height / 2 - 4)
    S.save_png(img, "Hand.png")


def brushes():
    for k, size in ((1, 48), (2, 72), (3, 100)):
        surf, cr = S.canvas(size, size)
        c = size / 2
        g = cairo.RadialGradient(c, c, c - 3, c, c, c)
        g.add_color_stop_rgba(0, 1, 1, 1, 1)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        cr.arc(c, c, c, 0, 2 * math.pi)
        cr.set_source(g)
        cr.fill()
        S.save_png(S.to_image(surf), f"Brush_Size_{k}.png")


def generate(ctx):
    brushes()
    buttons()
    hand()
    covers(ctx)
