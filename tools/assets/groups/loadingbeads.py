"""The beads the menu shows while an activity's files are still on their way (the web page
fetches each activity's files when its entry is chosen): a round lilac badge with a ring of
twelve dim pearls around a small crown, and one bright pearl that the game lays over each dim
one as the files come in."""

import math

import cairo

import style as S

# The badge is 200 x 200 (the menu's entries are about 170 wide: it reads as one of them, laid
# over the chosen entry's row in the middle of the screen). The pearls sit on a circle of
# radius 74 around the centre, 12 of them (one every 30 degrees, the first at the top), each
# 26 across; the game places the bright pearl at the same points (radius 74, from the top,
# clockwise).
BADGE = 200
RING_RADIUS = 74
PEARL = 26
PEARLS = 12


def _pearl(cr, cx, cy, r, body, shine_alpha):
    g = cairo.RadialGradient(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r)
    g.add_color_stop_rgb(0.0, *S.rgb(S.WHITE))
    g.add_color_stop_rgb(0.45, *S.rgb(body))
    g.add_color_stop_rgb(1.0, *S.rgb(S.mix(body, S.PLUM, 0.35)))
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(1.5)
    cr.set_source_rgba(*S.rgb(S.PLUM, 0.55))
    cr.stroke()
    cr.arc(cx - r * 0.35, cy - r * 0.38, r * 0.22, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, shine_alpha)
    cr.fill()


def ring():
    surf, cr = S.canvas(BADGE, BADGE)
    c = BADGE / 2
    cr.arc(c, c, c - 4, 0, 2 * math.pi)
    g = cairo.RadialGradient(c, c * 0.8, 10, c, c, c)
    g.add_color_stop_rgb(0.0, *S.rgb(S.LILAC_LIGHT))
    g.add_color_stop_rgb(1.0, *S.rgb(S.LILAC))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(6)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.stroke()
    # a crown in the middle: three points, a band and a jewel
    cr.move_to(c - 36, c + 18)
    cr.line_to(c - 40, c - 22)
    cr.line_to(c - 18, c - 2)
    cr.line_to(c, c - 34)
    cr.line_to(c + 18, c - 2)
    cr.line_to(c + 40, c - 22)
    cr.line_to(c + 36, c + 18)
    cr.close_path()
    cr.set_source_rgb(*S.rgb(S.YELLOW))
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    cr.arc(c, c + 6, 7, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(S.HOT_PINK))
    cr.fill()
    for i in range(PEARLS):
        a = 2 * math.pi * i / PEARLS
        _pearl(cr, c + RING_RADIUS * math.sin(a), c - RING_RADIUS * math.cos(a), PEARL / 2 - 2,
               S.mix(S.LILAC, S.WHITE, 0.45), 0.35)
    return S.to_image(surf)


def pearl():
    surf, cr = S.canvas(PEARL + 4, PEARL + 4)
    c = (PEARL + 4) / 2
    _pearl(cr, c, c, PEARL / 2, S.HOT_PINK, 0.9)
    return S.to_image(surf)


def generate(ctx):
    S.save_png(ring(), "loading_beads.png")
    S.save_png(pearl(), "loading_pearl.png")
