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
# phone.png is centred at (386.5, 505.51); its screen pictures at (382.5, 540.95), 449 x 571,
# i.e. x 158..607 and y 255.45..826.45 in design units.
# Left and right, the next/previous buttons stand at x = 67.5 and x = 700 (they are 90 wide:
# 22.5..112.5 and 655..745), so the body may span at most x 112.5..655; it spans 120.5..644.5:
# 524 wide, centred on the screen (382.5) so both side bezels are 37.5 wide.
# The sprite is centred at 386.5, so the canvas is 532 wide (x 120.5..652.5) with the body at
# its left and 8 transparent columns on the right.
# Top and bottom: the settings button (64, 977) and the overlay row beside it are 80 high at
# scale 0.8 (y 937..1017), so the body's top must stay below 937; it is at 884.45 (a top
# bezel of 58 with the speaker), and the canvas is symmetric about 505.51, so the bottom is at
# 126.57 (a bottom bezel of 129 holding the round home button). Canvas 532 x 758.

PHONE_W, PHONE_H = 532, 758
BODY_W = 524
SCREEN_X0 = 158 - 120.5            # screen's left edge in canvas pixels: 37.5
SCREEN_Y0 = 1024 - 826.45 - (1024 - 884.45)  # screen's top edge in canvas pixels: 58


def phone():
    w, h = PHONE_W, PHONE_H
    surf, cr = S.canvas(w, h)
    bw, bh = BODY_W, h
    rad = 78
    S.phone_shell(cr, bw, bh, rad)
    # gloss along the left edge
    S.rounded_rect(cr, 20, 24, 26, bh - 70, 13)
    cr.set_source(S.vgradient(0, bh, S.WHITE, S.WHITE, 0.45, 0.05))
    cr.fill()
    # screen recess: a plum frame 6 px around the screen picture
    sx, sy, sw, sh = SCREEN_X0, SCREEN_Y0, S.SCREEN_W, S.SCREEN_H
    S.rounded_rect(cr, sx - 7, sy - 7, sw + 14, sh + 14, S.SCREEN_RADIUS + 7)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.fill()
    S.rounded_rect(cr, sx - 4, sy - 4, sw + 8, sh + 8, S.SCREEN_RADIUS + 4)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.fill()
    S.rounded_rect(cr, sx, sy, sw, sh, S.SCREEN_RADIUS)
    cr.set_source_rgb(*S.rgb(S.mix(S.PLUM, S.LILAC, 0.5)))
    cr.fill()
    # top bezel (58 px): speaker slot, camera, two little rhinestones
    cx = sx + sw / 2
    ty = sy / 2 + 2
    S.rounded_rect(cr, cx - 46, ty - 6, 92, 12, 6)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.fill()
    for dx, col in ((-80, S.SKY), (80, S.MINT)):
        cr.arc(cx + dx, ty, 8, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(S.WHITE))
        cr.fill()
        cr.arc(cx + dx, ty, 6, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(col))
        cr.fill()
        cr.arc(cx + dx - 2, ty - 2, 2, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, 0.9)
        cr.fill()
    # bottom bezel (129 px): round home button with a heart
    by = sy + sh + (bh - 10 - (sy + sh)) / 2 + 2
    br = 40
    cr.arc(cx, by + 4, br, 0, 2 * math.pi)
    cr.set_source_rgba(*S.rgb(S.SHADOW, 0.25))
    cr.fill()
    cr.arc(cx, by, br, 0, 2 * math.pi)
    rg = cairo.RadialGradient(cx - 12, by - 14, 4, cx, by, br)
    rg.add_color_stop_rgb(0, *S.rgb(S.WHITE))
    rg.add_color_stop_rgb(1, *S.rgb(S.LILAC_LIGHT))
    cr.set_source(rg)
    cr.fill_preserve()
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.stroke()
    S.heart_path(cr, cx, by + 2, 34)
    cr.set_source_rgb(*S.rgb(S.HOT_PINK))
    cr.fill()
    # side buttons (volume) on the right edge, drawn as little bumps inside the body
    for yy in (200, 270):
        S.rounded_rect(cr, bw - 14, yy, 8, 48, 4)
        cr.set_source_rgb(*S.rgb(S.ROSE))
        cr.fill()
    S.save_png(S.to_image(surf), "phone.png")


def screens():
    """The two plain screens (449 x 571, centred at (382.5, 540.95)): quiet gradients with
    a faint pattern, since letters, digits and pictures are shown on them."""
    S.save_png(S.phone_screen(S.SKY_LIGHT, S.mix(S.SKY, S.SKY_LIGHT, 0.35), "stars",
                              seed="bluescreen.png"), "bluescreen.png")
    S.save_png(S.phone_screen(S.PINK_PALE, S.PINK_LIGHT, "hearts", pattern_color=S.PINK,
                              pattern_alpha=0.18, seed="pinkscreen.png"), "pinkscreen.png")


def arrow_button(direction):
    """nextbtn.png / prevbtn.png: 90 x 100. The centres are x = 700 and x = 67.5 beside the
    phone (body x 120.5..644.5), so at most 90 wide; 100 high keeps a finger-sized target."""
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
