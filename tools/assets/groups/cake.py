"""Cake making (menu entry 14): the screen, six thumbnails (three flavours, three creams), the
plate, the two-tier cake in flavour and cream layers, the bite shape, the "tap to eat" prompt and
the crumbs.

Geometry the game depends on (design units, origin bottom left):
- every tier, cream and mask picture is one 260 x 280 canvas centred at (386.5, 380): x 256.5..516.5,
  y 240..520, holding all 30 bite points (x 273..495, y 256..502); its top corners are transparent
  in every layer, and the lower tier is transparent where the upper tier stands, so the tier the
  finger is over is the one that changes;
- the three creams of a tier share one outline (the mask is cream 2 of the lower tier and cream 1
  of the upper), lie over their tier and cross x = 386.5; the upper cream sits in the top half;
- thumbnails: creams 110 wide (centres 258, 383, 508 with 15 between), all at most 140 high
  (rows 145 apart); a flavour is a cake wedge whose tip, its working end, is 45 above its centre:
  turned 150 degrees the tip lands at finger + (22, -39), where the game hit-tests; a cream is a
  piping bag whose nozzle is at (-50, -40) from its centre, where the game hit-tests;
- the bite is 1.4 times the 48-unit brush: about 67 across.
"""

import math

import cairo

import style as S

CANVAS_W, CANVAS_H = 260, 280
# tiers in canvas pixels (origin top left): x0, y0, x1, y1
LOWER = (8, 132, 252, 272)
UPPER = (36, 12, 226, 134)

FLAVOURS = [  # sponge colour, darker crumb line
    ((255, 214, 120), (226, 168, 64)),    # 1 vanilla
    ((150, 92, 62), (104, 60, 40)),       # 2 chocolate
    ((255, 150, 170), (226, 96, 126)),    # 3 strawberry
]
CREAMS = [  # cream colour, its shade
    ((255, 120, 190), (222, 70, 150)),    # 1 pink
    ((255, 255, 250), (226, 220, 214)),   # 2 white
    ((120, 196, 255), (60, 140, 226)),    # 3 blue
]
START_CREAM = ((255, 246, 236), (230, 214, 200))   # part 4: the starting cream (shown at opacity 0)


def _tier(box, colour, line, seed):
    surf, cr = S.canvas(CANVAS_W, CANVAS_H)
    x0, y0, x1, y1 = box
    S.rounded_rect(cr, x0, y0, x1 - x0, y1 - y0, 18)
    cr.set_source(S.vgradient(y0, y1, S.mix(colour, S.WHITE, 0.15), S.mix(colour, line, 0.25)))
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(line))
    cr.stroke()
    # a filling line across the middle, and a few crumbs of texture
    mid = (y0 + y1) / 2 + 8
    cr.set_line_width(7)
    cr.set_source_rgba(*S.rgb(S.WHITE, 0.75))
    cr.move_to(x0 + 6, mid)
    cr.line_to(x1 - 6, mid)
    cr.stroke()
    r = S.rng(seed)
    cr.set_source_rgba(*S.rgb(line, 0.55))
    for _ in range(26):
        cr.arc(r.uniform(x0 + 12, x1 - 12), r.uniform(y0 + 18, y1 - 10), r.uniform(1.5, 3), 0, 2 * math.pi)
        cr.fill()
    return S.to_image(surf)


def _icing_path(cr, x0, x1, top, depth, drips, seed):
    """Icing over a tier's top edge: a band from `top` down `depth`, with round drips."""
    r = S.rng(seed)
    cr.move_to(x0, top + 10)
    cr.curve_to(x0, top, x0, top, x0 + 10, top)
    cr.line_to(x1 - 10, top)
    cr.curve_to(x1, top, x1, top, x1, top + 10)
    cr.line_to(x1, top + depth)
    step = (x1 - x0) / drips
    for k in range(drips, 0, -1):
        xa = x0 + step * k
        xb = x0 + step * (k - 1)
        drop = depth + r.uniform(10, 26) if k % 2 else depth + r.uniform(2, 8)
        cr.curve_to(xa, top + drop + 8, xb, top + drop + 8, xb, top + depth)
    cr.close_path()


# A cream lies wholly inside its tier's silhouette, this far in from the tier's outline (drawn
# 3 wide, so reaching 1.5 beyond the box): where the tier's edge is soft the cream is clear, so
# painting a cream never changes the cake's outline and never shows off the tier.
CREAM_INSET = 1.5


def _cream(which, colour, shade):
    surf, cr = S.canvas(CANVAS_W, CANVAS_H)
    bx0, by0, bx1, by1 = LOWER if which == "down" else UPPER
    S.rounded_rect(cr, bx0 + CREAM_INSET, by0 + CREAM_INSET, bx1 - bx0 - 2 * CREAM_INSET,
                   by1 - by0 - 2 * CREAM_INSET, 18 - CREAM_INSET)
    cr.clip()
    if which == "down":
        # the lower tier's icing: along its whole top edge (the upper tier hides the middle of the
        # band), with drips below the upper tier that cross the middle
        x0, x1, top, depth, drips = LOWER[0] - 2, LOWER[2] + 2, LOWER[1] - 4, 30, 9
    else:
        x0, x1, top, depth, drips = UPPER[0] - 3, UPPER[2] + 3, UPPER[1] - 6, 28, 8
    _icing_path(cr, x0, x1, top, depth, drips, f"icing-{which}")
    cr.set_source(S.vgradient(top, top + depth + 30, S.mix(colour, S.WHITE, 0.35), colour))
    cr.fill_preserve()
    cr.set_line_width(2.5)
    cr.set_source_rgb(*S.rgb(shade))
    cr.stroke()
    # a shine along the top
    cr.set_line_width(5)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgba(1, 1, 1, 0.7)
    cr.move_to(x0 + 18, top + 8)
    cr.line_to(x0 + (x1 - x0) * 0.35, top + 8)
    cr.stroke()
    return S.to_image(surf)


def cake_layers():
    for k, (colour, line) in enumerate(FLAVOURS, start=1):
        S.save_png(_tier(LOWER, colour, line, f"down{k}"), f"cake_down_cake_{k}.png")
        S.save_png(_tier(UPPER, colour, line, f"up{k}"), f"cake_up_cake_{k}.png")
    for k, (colour, shade) in enumerate(CREAMS + [START_CREAM], start=1):
        S.save_png(_cream("down", colour, shade), f"cake_down_cream_part_{k}.png")
        S.save_png(_cream("up", colour, shade), f"cake_up_cream_part_{k}.png")


# --------------------------------------------------------------------------- thumbnails
THUMB_W, THUMB_H = 110, 110


def flavour_thumbnail(colour, line):
    """A wedge of cake standing on its back, tip up: the tip (45 above the centre) paints."""
    surf, cr = S.canvas(THUMB_W, THUMB_H)
    cx, cy = THUMB_W / 2, THUMB_H / 2
    tip = (cx, cy - 45)
    cr.move_to(*tip)
    cr.line_to(cx + 34, cy + 42)
    cr.line_to(cx - 34, cy + 42)
    cr.close_path()
    cr.set_source(S.vgradient(tip[1], cy + 42, S.mix(colour, S.WHITE, 0.2), colour))
    cr.fill_preserve()
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(line))
    cr.stroke()
    for t, lw in ((0.45, 6), (0.75, 6)):
        y = tip[1] + (cy + 42 - tip[1]) * t
        half = 34 * t
        cr.set_line_width(lw)
        cr.set_source_rgba(1, 1, 1, 0.8)
        cr.move_to(cx - half + 3, y)
        cr.line_to(cx + half - 3, y)
        cr.stroke()
    cr.arc(tip[0], tip[1] + 3, 4, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.fill()
    return S.to_image(surf)


def cream_thumbnail(colour, shade):
    """A piping bag lying from the top right down to the bottom left, its nozzle at (-50, -40)
    from the centre (pixels (5, 95) of the picture), cream peeking out."""
    surf, cr = S.canvas(THUMB_W, THUMB_H)
    nozzle = (5, 95)
    # the bag: a cone from the nozzle widening to the top right
    cr.move_to(nozzle[0] + 14, nozzle[1] - 22)
    cr.line_to(70, 4)
    cr.curve_to(88, -2, 112, 20, 106, 40)
    cr.line_to(nozzle[0] + 22, nozzle[1] - 14)
    cr.close_path()
    cr.set_source(S.vgradient(0, 100, S.mix(colour, S.WHITE, 0.5), colour))
    cr.fill_preserve()
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(shade))
    cr.stroke()
    # the metal nozzle
    cr.move_to(*nozzle)
    cr.line_to(nozzle[0] + 12, nozzle[1] - 24)
    cr.line_to(nozzle[0] + 25, nozzle[1] - 12)
    cr.close_path()
    cr.set_source_rgb(*S.rgb((200, 204, 214)))
    cr.fill_preserve()
    cr.set_line_width(2)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    # a blob of cream at the nozzle
    cr.arc(nozzle[0] + 3, nozzle[1] - 2, 6, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(colour))
    cr.fill_preserve()
    cr.set_line_width(1.5)
    cr.set_source_rgb(*S.rgb(shade))
    cr.stroke()
    return S.to_image(surf)


def thumbnails():
    for k, (colour, line) in enumerate(FLAVOURS, start=1):
        S.save_png(flavour_thumbnail(colour, line), f"cake_Base{k}.png")
    for k, (colour, shade) in enumerate(CREAMS, start=1):
        S.save_png(cream_thumbnail(colour, shade), f"cake_cream_{k}.png")


def plate():
    w, h = 340, 70
    surf, cr = S.canvas(w, h)
    cr.save()
    cr.translate(w / 2, h / 2)
    cr.scale(w / 2 - 3, h / 2 - 6)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    cr.set_source(S.vgradient(0, h, S.WHITE, S.LILAC_LIGHT))
    cr.fill_preserve()
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(S.LILAC))
    cr.stroke()
    cr.save()
    cr.translate(w / 2, h / 2 - 4)
    cr.scale(w / 2 - 40, h / 2 - 18)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgba(*S.rgb(S.LILAC, 0.35))
    cr.set_line_width(3)
    cr.stroke()
    S.save_png(S.to_image(surf), "cake_Plate.png")


def bite():
    """A bite out of the cake: a round hole with a scalloped (toothy) edge, fully opaque, 67
    across (1.4 x the 48-unit brush)."""
    size = 67
    surf, cr = S.canvas(size, size)
    c = size / 2
    teeth = 9
    for i in range(teeth * 8 + 1):
        a = 2 * math.pi * i / (teeth * 8)
        rr = c - 1 - 3.5 * (0.5 + 0.5 * math.cos(a * teeth))
        x, y = c + rr * math.cos(a), c + rr * math.sin(a)
        if i == 0:
            cr.move_to(x, y)
        else:
            cr.line_to(x, y)
    cr.close_path()
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    S.save_png(S.to_image(surf), "eat_shape.png")


def prompt():
    """"Tap to eat!": a finger tapping the cake and a happy face eating, with the words under a
    picture a non-reader understands on its own."""
    w, h = 330, 130
    img = S.rounded_panel(w, h, fill=S.YELLOW_LIGHT, border=S.WHITE, radius=30)
    S.paste_center(img, S.emoji("index-pointing-up-default", 64), 60, 52)
    S.paste_center(img, S.emoji("shortcake", 64), 140, 52)
    surf, cr = S.canvas(w, h)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(7)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.move_to(186, 52)
    cr.line_to(226, 52)
    cr.move_to(212, 40)
    cr.line_to(226, 52)
    cr.line_to(212, 64)
    cr.stroke()
    img.alpha_composite(S.to_image(surf))
    S.paste_center(img, S.emoji("face-savoring-food", 64), 270, 52)
    S.paste_center(img, S.fit_text("Tap to eat!", S.FONT_READ, 290, 34, 32, fill=S.PLUM), w / 2, 105)
    S.save_png(img, "CakeTap-to-eat.png")


def crumbs():
    size = 14
    surf, cr = S.canvas(size, size)
    cr.arc(size / 2, size / 2, size / 2 - 1, 0, 2 * math.pi)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    S.save_png(S.to_image(surf), "cake_crumb.png")
    # a short puff of cake crumbs falling from the bite: 0.3 s of emission, gone within 1 s
    S.particle_plist("eatting.plist", {
        "maxParticles": 24, "duration": 0.3, "angle": 90, "angleVariance": 70,
        "speed": 160, "speedVariance": 60, "gravityy": -520,
        "particleLifespan": 0.5, "particleLifespanVariance": 0.15,
        "startParticleSize": 12, "startParticleSizeVariance": 4, "finishParticleSize": 6,
        **S.color_keys("startColor", (236, 190, 120)),
        **S.color_keys("startColorVariance", (30, 30, 30), 0.0),
        **S.color_keys("finishColor", (200, 150, 90), 0.0),
        "textureFileName": "cake_crumb.png",
    })


def generate(ctx):
    S.save_png(S.phone_screen(S.YELLOW_LIGHT, S.PINK_LIGHT, "hearts", seed="cake"), "cake_making_screen.png")
    thumbnails()
    plate()
    cake_layers()
    bite()
    prompt()
    crumbs()
