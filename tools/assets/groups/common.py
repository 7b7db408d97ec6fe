"""Pictures that every activity shares: the backdrop, its drifting decoration, the sparkle,
the toy phone and its screens, the next/previous buttons and the settings overlay's buttons."""

import math

import cairo

import style as S


# --------------------------------------------------------------------------- backdrop

def playareabg():
    """768 x 1024, the whole design space (shown centred at scale 1). Soft and quiet: it sits
    behind every activity, so only a gentle lilac-to-pink gradient, a few faint clouds and a
    scatter of faint hearts and stars; nothing that competes with the pieces on top."""
    w, h = S.DESIGN_W, S.DESIGN_H
    surf, cr = S.canvas(w, h)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0.0, *S.rgb(S.LILAC_LIGHT))
    g.add_color_stop_rgb(0.55, *S.rgb(S.PINK_PALE))
    g.add_color_stop_rgb(1.0, *S.rgb(S.PINK_LIGHT))
    cr.set_source(g)
    cr.paint()
    # soft diagonal stripes, like wallpaper in a nursery
    cr.save()
    cr.set_source_rgba(1, 1, 1, 0.18)
    for x in range(-h, w + h, 96):
        cr.move_to(x, 0)
        cr.line_to(x + 48, 0)
        cr.line_to(x + 48 + h * 0.5, h)
        cr.line_to(x + h * 0.5, h)
        cr.close_path()
    cr.fill()
    cr.restore()
    r = S.rng("playareabg.png")
    # faint clouds
    for cx, cy, k in ((150, 140, 1.0), (600, 260, 0.8), (420, 820, 0.9), (90, 640, 0.7),
                      (690, 930, 0.75)):
        _cloud(cr, cx, cy, 90 * k, (1, 1, 1, 0.45))
    # faint hearts and stars scattered (seeded)
    for i in range(34):
        x, y = r.uniform(20, w - 20), r.uniform(20, h - 20)
        s = r.uniform(14, 26)
        col = S.rgb(r.choice([S.PINK, S.LILAC, S.SKY, S.MINT, S.YELLOW]), 0.22)
        cr.set_source_rgba(*col)
        if i % 2:
            S.heart_path(cr, x, y, s)
        else:
            S.star_path(cr, x, y, s * 0.6, s * 0.27, round_tips=1.5,
                        rotation=-math.pi / 2 + r.uniform(-0.3, 0.3))
        cr.fill()
    S.save_png(S.to_image(surf), "playareabg.png")


def _cloud(cr, cx, cy, s, rgba):
    cr.set_source_rgba(*rgba)
    for dx, dy, rr in ((-0.55, 0.1, 0.38), (-0.15, -0.15, 0.5), (0.35, -0.05, 0.42),
                       (0.7, 0.15, 0.3), (0.05, 0.2, 0.4)):
        cr.arc(cx + dx * s, cy + dy * s, rr * s, 0, 2 * math.pi)
        cr.fill()


def bgobject():
    """The drifting decoration (eleven of them, at scale 1, near the edges of the screen,
    rocking +-30 degrees while they fall). 56 x 56: big enough to read as a flower, small
    enough to stay in the margins beside the toy phone (its body starts at x 120)."""
    size = 56
    surf, cr = S.canvas(size, size)
    c = size / 2
    # five round petals, pink with a white rim, yellow heart: a friendly flower
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        px, py = c + math.cos(a) * 14, c + math.sin(a) * 14
        cr.arc(px, py, 11.5, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(S.WHITE))
        cr.fill()
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        px, py = c + math.cos(a) * 14, c + math.sin(a) * 14
        g = cairo.RadialGradient(c, c, 4, c, c, 26)
        g.add_color_stop_rgb(0, *S.rgb(S.PINK_LIGHT))
        g.add_color_stop_rgb(1, *S.rgb(S.PINK))
        cr.arc(px, py, 9.5, 0, 2 * math.pi)
        cr.set_source(g)
        cr.fill()
    cr.arc(c, c, 8, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.fill()
    cr.arc(c, c, 6.5, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(S.YELLOW))
    cr.fill()
    cr.arc(c - 2, c - 2, 2, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.8)
    cr.fill()
    S.save_png(S.to_image(surf), "bgobject.png")


def particle():
    """"particle.png": the menu's eleven twinkling sparkles (scale 1, at the same places as
    the activities' decorations) and the texture of the "bl.plist" sparkle. 48 x 48: the
    sparkles twinkle in the margins around the menu's tiles; white-gold so that particle
    colours tint it."""
    S.save_png(S.sparkle(48, S.WHITE, S.YELLOW_LIGHT), "particle.png")


# --------------------------------------------------------------------------- phone and screens
# The screen pictures are SCREEN_W x SCREEN_H (481 x 692) and stand at (382.5, 540.95) on a
# phone at (386.5, 505.51): x 142..623, y 195..887. The toy phone, the dress-up and the pony
# stand the phone at (384, 512) and the screen at (384, 562), i.e. the screen 4 units further
# right and 14.56 higher on the phone. The phone's glass is the union of both places, relative
# to the phone's centre x -244.5..240.5 and y -310.56..396, so a screen picture never lies on
# the bezel; the strip it leaves free shows the glass's dark rim (a status bar at the top, a
# home bar at the bottom).
# The bezel is thin: 11.5 at the sides, 25 above (earpiece and camera dots), 25 below. Left
# and right the next/previous buttons stand at x 22.5..112.5 and 655..745, clear of the body
# (x 130..639); above, the settings row starts at y 937, clear of the body's top (927.5, or
# 934 on a phone at (384, 512)).
# The sprite is centred on the phone's centre, so the canvas is symmetric about it: 513 x 844
# (x -256.5..256.5, y -422..422), the body in its upper left part.

PHONE_W, PHONE_H = 513, 844
PHONE_HALF_H = PHONE_H / 2
GLASS_X0, GLASS_X1 = -244.5, 240.5       # relative to the phone's centre (y up)
GLASS_Y0, GLASS_Y1 = -310.56, 396.0
BODY_X0, BODY_X1 = -256.0, 252.0
BODY_Y0, BODY_Y1 = -335.5, 421.0


def _canvas_x(x):
    return x + PHONE_W / 2


def _canvas_y(y):
    return PHONE_HALF_H - y


def phone():
    w, h = PHONE_W, PHONE_H
    surf, cr = S.canvas(w, h)
    bx0, bx1 = _canvas_x(BODY_X0), _canvas_x(BODY_X1)
    by0, by1 = _canvas_y(BODY_Y1), _canvas_y(BODY_Y0)
    bw, bh = bx1 - bx0, by1 - by0
    rad = 46
    # soft shadow, the body with a sideways gradient and a rose rim
    S.rounded_rect(cr, bx0 + 2, by0 + 3, bw, bh, rad)
    cr.set_source_rgba(*S.rgb(S.SHADOW, 0.22))
    cr.fill()
    S.rounded_rect(cr, bx0, by0, bw - 1, bh - 1, rad)
    g = cairo.LinearGradient(bx0, 0, bx1, 0)
    g.add_color_stop_rgb(0.0, *S.rgb(S.mix(S.HOT_PINK, S.WHITE, 0.15)))
    g.add_color_stop_rgb(0.5, *S.rgb(S.mix(S.PINK, S.WHITE, 0.1)))
    g.add_color_stop_rgb(1.0, *S.rgb(S.HOT_PINK))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.stroke()
    # the glass: a white line and a plum rim around its dark face
    gx0, gx1 = _canvas_x(GLASS_X0), _canvas_x(GLASS_X1)
    gy0, gy1 = _canvas_y(GLASS_Y1), _canvas_y(GLASS_Y0)
    gw, gh = gx1 - gx0, gy1 - gy0
    S.rounded_rect(cr, gx0 - 5, gy0 - 5, gw + 10, gh + 10, S.SCREEN_RADIUS + 5)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.fill()
    S.rounded_rect(cr, gx0 - 3, gy0 - 3, gw + 6, gh + 6, S.SCREEN_RADIUS + 3)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.fill()
    S.rounded_rect(cr, gx0, gy0, gw, gh, S.SCREEN_RADIUS)
    glass = S.mix(S.PLUM, S.LILAC, 0.45)
    cr.set_source_rgb(*S.rgb(glass))
    cr.fill()
    light = S.rgb(S.mix(S.LILAC_LIGHT, S.WHITE, 0.4))
    # status bar in the strip the screen leaves free at the top of the glass (14.56 high)
    sy = gy0 + 7.3
    for i in range(4):
        cr.rectangle(gx0 + 34 + i * 6, sy + 3 - i * 1.3, 4, 2.5 + i * 1.3)
    cr.set_source_rgb(*light)
    cr.fill()
    S.rounded_rect(cr, gx1 - 58, sy - 3.5, 20, 7, 2)
    cr.set_line_width(1.4)
    cr.stroke()
    cr.rectangle(gx1 - 56.5, sy - 2, 13, 4)
    cr.fill()
    cr.rectangle(gx1 - 37.5, sy - 1.5, 2, 3)
    cr.fill()
    # home bar in the strip left free at the bottom (a phone at (384, 512))
    S.rounded_rect(cr, (gx0 + gx1) / 2 - 44, gy1 - 9.5, 88, 5, 2.5)
    cr.set_source_rgb(*light)
    cr.fill()
    # top bezel: earpiece slot between two camera rhinestones
    cx = (gx0 + gx1) / 2
    ty = (by0 + gy0 - 5) / 2 + 1
    S.rounded_rect(cr, cx - 34, ty - 3.5, 68, 7, 3.5)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.fill()
    for dx, col in ((-62, S.SKY), (62, S.MINT)):
        cr.arc(cx + dx, ty, 6, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(S.WHITE))
        cr.fill()
        cr.arc(cx + dx, ty, 4.5, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(col))
        cr.fill()
        cr.arc(cx + dx - 1.5, ty - 1.5, 1.5, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, 0.9)
        cr.fill()
    # bottom bezel: a small heart, as on a toy
    S.heart_path(cr, cx, (gy1 + 5 + by1) / 2, 11)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.fill()
    # volume buttons on the right edge
    for yy in (by0 + 150, by0 + 215):
        S.rounded_rect(cr, bx1 - 4, yy, 6, 44, 3)
        cr.set_source_rgb(*S.rgb(S.ROSE))
        cr.fill()
    # the body's rim reaches the canvas's top and left edges: clear the outermost row and
    # column so the phone ends in its antialiased rim, its shape otherwise in place
    cr.set_operator(cairo.OPERATOR_CLEAR)
    cr.rectangle(0, 0, w, 1)
    cr.rectangle(0, 0, 1, h)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_OVER)
    S.save_png(S.to_image(surf), "phone.png")


def screens():
    """The two plain screens (481 x 692, centred at (382.5, 540.95)): quiet gradients with
    a faint pattern, since letters, digits and pictures are shown on them."""
    S.save_png(S.phone_screen(S.SKY_LIGHT, S.mix(S.SKY, S.SKY_LIGHT, 0.35), "stars",
                              seed="bluescreen.png"), "bluescreen.png")
    S.save_png(S.phone_screen(S.PINK_PALE, S.PINK_LIGHT, "hearts", pattern_color=S.PINK,
                              pattern_alpha=0.18, seed="pinkscreen.png"), "pinkscreen.png")


def arrow_button(direction):
    """nextbtn.png / prevbtn.png: 90 x 100. The centres are x = 700 and x = 67.5 beside the
    phone (body x 130..639), so at most 90 wide; 100 high keeps a finger-sized target."""
    w, h = 90, 100
    img = S.glossy_button(w, S.SKY, None, shape="circle", height=h, border_width=5)
    surf, cr = S.canvas(w, h)
    cx, cy = w / 2, (h - 5) / 2
    s = 1 if direction == "next" else -1
    cr.move_to(cx - s * 12, cy - 22)
    cr.line_to(cx + s * 16, cy)
    cr.line_to(cx - s * 12, cy + 22)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(15)
    cr.set_source_rgb(*S.rgb(S.SKY_DARK))
    cr.stroke_preserve()
    cr.set_line_width(9)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.stroke()
    img.alpha_composite(S.to_image(surf))
    S.save_png(img, f"{direction}btn.png" if direction == "next" else "prevbtn.png")


# --------------------------------------------------------------------------- overlay buttons
# The settings overlay's five buttons are scaled to 0.8 and stand 88 apart when open, so a
# 100 x 100 picture shows as 80 x 80 with 8 units between neighbours. The settings button sits
# at (64, 977): 24..104 by 937..1017, inside the screen.

OVERLAY = 100


def gear_icon(size, color=S.WHITE, hole=S.LILAC_DARK):
    surf, cr = S.canvas(size, size)
    c = size / 2
    teeth = 8
    r_out, r_in = size * 0.46, size * 0.36
    for i in range(teeth * 2):
        a0 = i * math.pi / teeth
        r = r_out if i % 2 == 0 else r_in
        a1 = a0 + math.pi / teeth
        if i == 0:
            cr.move_to(c + r * math.cos(a0 + 0.08), c + r * math.sin(a0 + 0.08))
        cr.arc(c, c, r, a0 + 0.08, a1 - 0.08)
    cr.close_path()
    cr.set_source_rgb(*S.rgb(color))
    cr.fill()
    cr.arc(c, c, size * 0.15, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(hole))
    cr.fill()
    return S.to_image(surf)


def grid_icon(size, color=S.WHITE):
    """Four rounded squares: 'back to the activity menu'."""
    surf, cr = S.canvas(size, size)
    s = size * 0.42
    g = size * 0.1
    for i in range(2):
        for j in range(2):
            S.rounded_rect(cr, i * (s + g) + (size - 2 * s - g) / 2,
                           j * (s + g) + (size - 2 * s - g) / 2, s, s, s * 0.28)
    cr.set_source_rgb(*S.rgb(color))
    cr.fill()
    return S.to_image(surf)


def share_icon(size, color=S.WHITE):
    """Three joined dots, the common 'share' sign."""
    surf, cr = S.canvas(size, size)
    pts = [(size * 0.72, size * 0.22), (size * 0.26, size * 0.5), (size * 0.72, size * 0.78)]
    cr.set_line_width(size * 0.09)
    cr.set_source_rgb(*S.rgb(color))
    cr.move_to(*pts[0])
    cr.line_to(*pts[1])
    cr.line_to(*pts[2])
    cr.stroke()
    for p in pts:
        cr.arc(p[0], p[1], size * 0.15, 0, 2 * math.pi)
        cr.fill()
    return S.to_image(surf)


def overlay_buttons():
    n = OVERLAY
    S.save_png(S.glossy_button(n, S.LILAC, gear_icon(56)), "setting.png")
    S.save_png(S.glossy_button(n, S.PINK, grid_icon(48)), "level.png")
    on = S.glossy_button(n, S.MINT, S.speaker_icon(54))
    S.save_png(on, "soundon.png")
    S.save_png(S.slash(S.glossy_button(n, S.mix(S.MINT, (200, 200, 200), 0.5),
                                       S.speaker_icon(54))), "soundoff.png")
    S.save_png(S.glossy_button(n, S.YELLOW, S.note_icon(54)), "musicon.png")
    S.save_png(S.slash(S.glossy_button(n, S.mix(S.YELLOW, (200, 200, 200), 0.5),
                                       S.note_icon(54))), "musicoff.png")
    S.save_png(S.glossy_button(n, S.SKY, share_icon(50)), "share.png")


def generate(ctx):
    playareabg()
    bgobject()
    particle()
    phone()
    screens()
    arrow_button("next")
    arrow_button("prev")
    overlay_buttons()
