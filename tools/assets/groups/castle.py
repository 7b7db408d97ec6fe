"""Castle building: the building site "castle_screen.png", the page buttons, eighteen castle
parts "Castle_Use_%d.png" with their thumbnails, the empty thumbnail, the stone chip texture
and the crumble burst "CastleCrack.plist". The delete and done buttons and the crack sound are
shared with other activities and made in their groups.

Sizes the game depends on:
- Every part of a set shares one canvas and one outline, because the set's first part is the
  silhouette (shadow) of all three.
- Ground line: the game puts the side slots at y 498, 483, 458 for sets 0, 1, 2 and the middle
  slot 40 lower; with heights 160, 130 and 80 every lower part stands on y = 418 (the middle on
  378, in front). The site's grass starts just below.
- A lower part's top 30 hides the bottom 30 of the part above it (the game stacks them 30
  into each other): every part carries its battlements or ledge in its top 30 and plain wall
  in its bottom 30, so either may stand on the other.
- Doors (set 3) are 52 x 64 (<= 66 high): they sit at the foot of a tower, at 0.75 on the sides.
- Roofs (set 5) are 150 x 130 cones whose bottom 20 hides behind the tower top.
- Tallest stack: tower 160 + tower 160 - 30 + roof 130 - 20 = 400 from the ground at 418,
  so a roof ends at 818, under the top of the site (826).
- Thumbnails are 96 x 80 (115 apart: a 19-unit gap); the empty one is the same size.
"""

import math

import cairo

import style as S

W = 120
HEIGHTS = {0: 160, 1: 130, 2: 80, 4: 160}
DOOR = (52, 64)
ROOF = (150, 130)
THUMB = (90, 72)

# three stone colours per set: one per part
STONES = [S.PINK_LIGHT, S.LILAC_LIGHT, S.SKY_LIGHT]
ROOF_COLOURS = [S.HOT_PINK, S.LILAC_DARK, S.SKY_DARK]
DOOR_COLOURS = [(178, 108, 64), S.ROSE, S.MINT_DARK]
FLAGS = [S.YELLOW, S.HOT_PINK, S.MINT]


def _stroke_fill(cr, fill, line=S.PLUM, width=3.0):
    cr.set_source_rgb(*S.rgb(fill))
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(line))
    cr.set_line_width(width)
    cr.stroke()


def _bricks(cr, x0, y0, x1, y1, colour, seed):
    """Faint brick joints on a wall, so it reads as stone."""
    r = S.rng(seed)
    cr.set_source_rgba(*S.rgb(S.mix(colour, S.PLUM, 0.35), 0.55))
    cr.set_line_width(1.5)
    row = 0
    y = y0 + 14
    while y < y1 - 4:
        cr.move_to(x0 + 4, y)
        cr.line_to(x1 - 4, y)
        off = 14 if row % 2 else 0
        x = x0 + 10 + off + r.uniform(-2, 2)
        while x < x1 - 8:
            cr.move_to(x, y)
            cr.line_to(x, min(y + 14, y1 - 4))
            x += 28
        cr.stroke()
        y += 14
        row += 1


def _window(cr, cx, cy, w, h, kind):
    if kind == 0:       # arched
        cr.move_to(cx - w / 2, cy + h / 2)
        cr.line_to(cx - w / 2, cy - h / 2 + w / 2)
        cr.arc(cx, cy - h / 2 + w / 2, w / 2, math.pi, 0)
        cr.line_to(cx + w / 2, cy + h / 2)
        cr.close_path()
    elif kind == 1:     # round
        cr.arc(cx, cy, w / 2, 0, 2 * math.pi)
    else:               # heart
        S.heart_path(cr, cx, cy, w * 1.1)
    _stroke_fill(cr, (96, 72, 150), width=2.5)
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.arc(cx - w * 0.15, cy - h * 0.15, w * 0.12, 0, 2 * math.pi)
    cr.fill()


def _crenellated_block(cr, h, colour, seed, windows, kind, merlons=4):
    """A stone block W x h: battlements in its top 30 (merlons and a ledge), plain wall in its
    bottom 30, windows between."""
    m = 4          # margin for the outline
    top = m + 14   # merlons stand from m to top
    cr.new_path()
    cr.move_to(m, h - 1)
    cr.line_to(m, top)
    step = (W - 2 * m) / (2 * merlons - 1)
    x = m
    for i in range(2 * merlons - 1):
        if i % 2 == 0:
            cr.line_to(x, m)
            cr.line_to(x + step, m)
            cr.line_to(x + step, top)
        else:
            cr.line_to(x + step, top)
        x += step
    cr.line_to(W - m, h - 1)
    cr.close_path()
    _stroke_fill(cr, colour)
    # the ledge under the battlements
    S.rounded_rect(cr, m - 1, top, W - 2 * m + 2, 10, 3)
    _stroke_fill(cr, S.mix(colour, S.PLUM, 0.2), width=2.5)
    _bricks(cr, m, top + 10, W - m, h - 2, colour, seed)
    for (cx, cy, ww, hh) in windows:
        _window(cr, cx, cy, ww, hh, kind)


def tower(set_no, part, h):
    surf, cr = S.canvas(W, h)
    colour = STONES[part]
    seed = f"Castle_Use_{3 * set_no + part + 1}"
    if set_no == 0:       # tall towers: two windows one above the other, the lower one high
        # enough to clear a door at the tower's foot (a side door reaches 49 up, the middle 67)
        windows = [(W / 2, 52, 24, 30), (W / 2, 84, 18, 20)]
    elif set_no == 1:     # walls: two windows side by side
        windows = [(38, 70, 20, 26), (82, 70, 20, 26)]
    else:                 # low blocks: one small window
        windows = [(W / 2, 52, 18, 18)]
    _crenellated_block(cr, h, colour, seed, windows, part, merlons=4 if set_no != 1 else 5)
    return S.to_image(surf)


def turret_top(part):
    """Set 4: a finished top, 160 high: a wider crown of battlements over a tapering wall, a
    flag on a pole in the middle."""
    h = HEIGHTS[4]
    surf, cr = S.canvas(W, h)
    colour = STONES[part]
    # pole and flag above the crown
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.rectangle(W / 2 - 2, 4, 4, 46)
    cr.fill()
    cr.move_to(W / 2 + 2, 6)
    cr.line_to(W / 2 + 36, 16)
    cr.line_to(W / 2 + 2, 28)
    cr.close_path()
    _stroke_fill(cr, FLAGS[part], width=2)
    # a crown of battlements from y 46 to 80, then the wall tapering a little to the bottom
    cr.new_path()
    cr.move_to(14, h - 1)
    cr.line_to(8, 80)
    cr.line_to(4, 80)
    cr.line_to(4, 50)
    for i in range(5):
        x = 4 + i * 22.4
        cr.line_to(x, 46)
        cr.line_to(x + 12, 46)
        cr.line_to(x + 12, 58)
        cr.line_to(x + 22.4, 58)
    cr.line_to(W - 4, 46)
    cr.line_to(W - 4, 80)
    cr.line_to(W - 8, 80)
    cr.line_to(W - 14, h - 1)
    cr.close_path()
    _stroke_fill(cr, colour)
    S.rounded_rect(cr, 4, 74, W - 8, 10, 3)
    _stroke_fill(cr, S.mix(colour, S.PLUM, 0.2), width=2.5)
    _bricks(cr, 14, 84, W - 14, h - 2, colour, f"Castle_Use_{13 + part}")
    _window(cr, W / 2, 112, 22, 28, part)
    # a hanging banner stripe below the window
    cr.rectangle(W / 2 - 8, 130, 16, 14)
    _stroke_fill(cr, FLAGS[part], width=2)
    return S.to_image(surf)


def door(part):
    w, h = DOOR
    surf, cr = S.canvas(w, h)
    m = 3
    cr.move_to(m, h - m)
    cr.line_to(m, w / 2)
    cr.arc(w / 2, w / 2, w / 2 - m, math.pi, 0)
    cr.line_to(w - m, h - m)
    cr.close_path()
    _stroke_fill(cr, DOOR_COLOURS[part])
    cr.set_source_rgba(*S.rgb(S.PLUM, 0.45))
    cr.set_line_width(2)
    for x in (w * 0.35, w * 0.65):
        cr.move_to(x, 10)
        cr.line_to(x, h - m - 1)
    cr.stroke()
    cr.arc(w * 0.72, h * 0.62, 3.5, 0, 2 * math.pi)
    _stroke_fill(cr, S.YELLOW, width=1.5)
    return S.to_image(surf)


def roof(part):
    """A cone roof, its bottom 20 hidden behind the tower top; a little flag at the tip."""
    w, h = ROOF
    surf, cr = S.canvas(w, h)
    base = h - 6
    tip = 22
    cr.move_to(6, base)
    cr.curve_to(30, base - 30, w / 2 - 10, tip + 20, w / 2, tip)
    cr.curve_to(w / 2 + 10, tip + 20, w - 30, base - 30, w - 6, base)
    cr.curve_to(w - 40, h, 40, h, 6, base)
    cr.close_path()
    colour = ROOF_COLOURS[part]
    g = cairo.LinearGradient(0, 0, w, 0)
    g.add_color_stop_rgb(0, *S.rgb(S.mix(colour, S.WHITE, 0.35)))
    g.add_color_stop_rgb(1, *S.rgb(colour))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.set_line_width(3)
    cr.stroke()
    # scalloped tiles
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.set_line_width(2)
    for i, y in enumerate((60, 82, 104)):
        half = (y - tip) / (base - tip) * (w / 2 - 14)
        cr.move_to(w / 2 - half, y)
        cr.line_to(w / 2 + half, y)
        cr.stroke()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.rectangle(w / 2 - 1.5, 2, 3, tip)
    cr.fill()
    cr.move_to(w / 2 + 1.5, 3)
    cr.line_to(w / 2 + 24, 9)
    cr.line_to(w / 2 + 1.5, 16)
    cr.close_path()
    _stroke_fill(cr, FLAGS[part], width=1.5)
    return S.to_image(surf)


def part_image(k):
    s, p = divmod(k - 1, 3)
    if s == 3:
        return door(p)
    if s == 4:
        return turret_top(p)
    if s == 5:
        return roof(p)
    return tower(s, p, HEIGHTS[s])


def thumb(img):
    w, h = THUMB
    panel = S.rounded_panel(w, h, fill=S.CREAM, border=S.PLUM, border_width=3, radius=16)
    if img is not None:
        S.paste_center(panel, S.fit(img, w - 18, h - 16), w / 2, h / 2)
    return panel


def site():
    """The building site: a pale sky (the shadows are 8 % black, so the ground under them is
    plain and light), two soft clouds, a green hill from the ground line down and a tray band
    at the bottom for the delete and done buttons."""
    w, h = S.SCREEN_W, S.SCREEN_H
    surf, cr = S.canvas(w, h)
    S.rounded_rect(cr, 0, 0, w, h, S.SCREEN_RADIUS)
    cr.clip()
    cr.set_source(S.vgradient(0, h, S.SKY_LIGHT, (236, 246, 255)))
    cr.paint()
    cr.set_source_rgba(1, 1, 1, 0.8)
    for cx, cy, r in ((80, 70, 22), (108, 62, 28), (136, 72, 20), (350, 120, 18), (374, 110, 24),
                      (398, 122, 17)):
        cr.arc(cx, cy, r, 0, 2 * math.pi)
        cr.fill()
    # the ground: the side towers stand on design y 418, the middle one on 378; the grass rises
    # to about that height from the screen's top
    top = S.SCREEN_CENTER[1] + S.SCREEN_H / 2
    g0 = top - 418 - 6
    cr.move_to(0, g0 + 16)
    cr.curve_to(w * 0.3, g0 - 8, w * 0.7, g0 - 8, w, g0 + 16)
    cr.line_to(w, h)
    cr.line_to(0, h)
    cr.close_path()
    cr.set_source(S.vgradient(g0 - 8, h, S.MINT, S.MINT_DARK))
    cr.fill()
    r = S.rng("castle_screen.png")
    for _ in range(40):
        x, y = r.uniform(8, w - 8), r.uniform(g0 + 20, h - 90)
        cr.set_source_rgba(1, 1, 1, 0.28)
        cr.arc(x, y, r.uniform(1.5, 3), 0, 2 * math.pi)
        cr.fill()
    # the tray band for the part thumbnails and page buttons (design y 235) and the delete and
    # done buttons above them (302.5): design y 203..345
    band = top - 345
    S.rounded_rect(cr, 10, band, w - 20, h - band - 4, 22)
    cr.set_source_rgba(*S.rgb(S.CREAM, 0.55))
    cr.fill()
    return S.to_image(surf)


def arrow(direction):
    """A round page button, 64 across (<= 70: the thumbnails start 33 beside it)."""
    surf, cr = S.canvas(40, 40)
    cr.set_line_cap(1)
    cr.set_line_join(1)
    sx = 1 if direction > 0 else -1
    for lw, col in ((12, S.PLUM), (7, S.WHITE)):
        cr.set_line_width(lw)
        cr.set_source_rgb(*S.rgb(col))
        cr.move_to(20 - 7 * sx, 8)
        cr.line_to(20 + 8 * sx, 20)
        cr.line_to(20 - 7 * sx, 32)
        cr.stroke()
    return S.glossy_button(64, S.LILAC, icon=S.to_image(surf), icon_scale=0.55)


def chip():
    """One stone chip of the crumble: a small rounded pebble, tinted by the particles."""
    surf, cr = S.canvas(24, 24)
    cr.move_to(5, 12)
    cr.line_to(10, 4)
    cr.line_to(19, 6)
    cr.line_to(21, 15)
    cr.line_to(13, 21)
    cr.line_to(5, 18)
    cr.close_path()
    cr.set_source_rgb(0.92, 0.9, 0.95)
    cr.fill_preserve()
    cr.set_source_rgba(0.4, 0.3, 0.45, 0.8)
    cr.set_line_width(2)
    cr.stroke()
    return S.to_image(surf)


def generate(ctx):
    S.save_png(site(), "castle_screen.png")
    S.save_png(arrow(+1), "CastleNext.png")
    S.save_png(arrow(-1), "CastlePrev.png")
    for k in range(1, 19):
        img = part_image(k)
        S.save_png(img, f"Castle_Use_{k}.png")
        S.save_png(thumb(img), f"Castle_Thumb_{k}.png")
    S.save_png(thumb(None), "Castle_empty_thumb.png")
    S.save_png(chip(), "castle_chip.png")
    # stone chips falling and a little dust, over in 1.3 s at most (0.25 s of emission, lives
    # up to 1.05 s), so the game can remove each burst when it is done
    S.particle_plist("CastleCrack.plist", {
        "maxParticles": 26,
        "duration": 0.25,
        "angle": 90.0, "angleVariance": 70.0,
        "speed": 170.0, "speedVariance": 60.0,
        "gravityy": -520.0,
        "particleLifespan": 0.85, "particleLifespanVariance": 0.2,
        "sourcePositionVariancex": 40.0, "sourcePositionVariancey": 20.0,
        "startParticleSize": 20.0, "startParticleSizeVariance": 8.0,
        "finishParticleSize": 12.0, "finishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 360.0, "rotationEndVariance": 180.0,
        **S.color_keys("startColor", S.LILAC_LIGHT),
        "startColorVarianceRed": 0.08, "startColorVarianceGreen": 0.08,
        "startColorVarianceBlue": 0.08,
        **S.color_keys("finishColor", S.PINK_LIGHT, 0.0),
        "textureFileName": "castle_chip.png",
    })
    ctx.credit("Castle", "Castle parts, building site and crumble drawn for Tiara with cairo.")
