"""Connect the dots: the three dot images (also the matching boards' drop probe), the tap
twinkle "Piano_Tap.plist" (also the instruments' key sparkle) and the ten hidden pictures."""

import math

import cairo

import style as S

# All three dot images share one size with the disc centred: the game puts each dot's number
# at (24, 24) in the dot's own space and swaps the image as the dot is pressed and reached, so
# a different size would move the number. 48 is also the reach tolerance (the finger marker
# uses "Con_normal.png" too) and the matching boards' drop probe: a drop up to 24 units beside
# a panel still reaches it.
DOT = 48


def dot(name, fill, ring, glow=None):
    """A glossy disc: coloured fill, a darker ring that carries the white number, an optional
    soft glow around it (the reached and the pressed dots stand out)."""
    surf, cr = S.canvas(DOT, DOT)
    c = DOT / 2
    r = 17.5 if glow else 20.5
    if glow:
        g = cairo.RadialGradient(c, c, r - 2, c, c, c)
        g.add_color_stop_rgba(0, *S.rgb(glow, 0.85))
        g.add_color_stop_rgba(1, *S.rgb(glow, 0.0))
        cr.set_source(g)
        cr.arc(c, c, c, 0, 2 * math.pi)
        cr.fill()
    cr.arc(c, c, r, 0, 2 * math.pi)
    g = cairo.RadialGradient(c - r * 0.35, c - r * 0.4, r * 0.1, c, c, r)
    g.add_color_stop_rgb(0, *S.rgb(S.mix(fill, S.WHITE, 0.35)))
    g.add_color_stop_rgb(0.75, *S.rgb(fill))
    g.add_color_stop_rgb(1, *S.rgb(S.mix(fill, S.PLUM, 0.3)))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(ring))
    cr.stroke()
    S.save_png(S.to_image(surf), name)


def tap_twinkle():
    """"Piano_Tap.plist": a tiny twinkle where a finger lands (a reached dot, a piano key, a
    guitar string): 0.15 s of small white-gold sparkles bursting outwards, gone within
    0.55 s, so a child can tap fast without a cloud building up. Finite, so the game can
    remove it when it is done. Small (8..30 px) so it sits on a key without hiding it."""
    params = {
        "maxParticles": 14,
        "duration": 0.15,
        "emitterType": 0,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 110.0, "speedVariance": 40.0,
        "particleLifespan": 0.35, "particleLifespanVariance": 0.05,
        "sourcePositionVariancex": 6.0, "sourcePositionVariancey": 6.0,
        "radialAcceleration": -80.0,
        "startParticleSize": 26.0, "startParticleSizeVariance": 4.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 2.0,
        "rotationStart": 0.0, "rotationStartVariance": 45.0,
        "rotationEnd": 120.0, "rotationEndVariance": 60.0,
        "blendFuncSource": S.GL_SRC_ALPHA,
        "blendFuncDestination": S.GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": "particle.png",
    }
    params.update(S.color_keys("startColor", S.YELLOW_LIGHT, 1.0))
    params.update({"startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.1,
                   "startColorVarianceBlue": 0.3, "startColorVarianceAlpha": 0.0})
    params.update(S.color_keys("finishColor", S.PINK, 0.0))
    S.particle_plist("Piano_Tap.plist", params)


def generate(ctx):
    # unreached: lilac with a plum ring; reached (and the one to start from): sunny yellow
    # with a golden glow; pressed (the dot a stroke starts from): hot pink with a pink glow
    dot("Con_normal.png", S.LILAC, S.PLUM)
    dot("Con_selected.png", S.ORANGE, S.PLUM, glow=S.YELLOW)
    dot("mini_game_5button_selected.png", S.HOT_PINK, S.PLUM, glow=S.PINK)
    tap_twinkle()
    pictures()


# --------------------------------------------------------------------------- the pictures
# Each picture is centred at (382.5, 520.95) on a 440 x 600 canvas, so a design point (x, y)
# is the pixel (x - 162.5, 820.95 - y). The game joins the dots with red lines 20 wide and
# fades them 1.5 s after the picture appears, so each picture's outline runs through its own
# dots in order (the closing line back to dot 1 included): the outline is a smooth closed
# curve through the dots (a Catmull-Rom spline; tension 0 keeps straight edges and sharp
# corners where the shape has them).
PIC_W, PIC_H = 440, 600
CENTRE = (382.5, 520.95)

PATHS = {
    1: [(339, 283.5), (327.5, 429), (261.5, 499), (239, 615), (274, 715.5), (357.5, 777),
        (442.5, 763), (501.5, 689.5), (521, 584), (499.5, 496.5), (441, 435.5), (438, 309.5),
        (390, 255)],
    2: [(297.5, 704), (385, 732.5), (470, 700.5), (465.5, 581.5), (531.5, 506), (527, 401.5),
        (473, 327.5), (309.5, 319), (240.5, 395), (227.5, 504.5), (300.5, 585)],
    3: [(241, 404), (224, 505), (208, 586), (215, 674.5), (295, 644.5), (313, 574), (344, 686),
        (433.5, 669), (449.5, 576), (513, 676.5), (574, 615.5), (537, 493), (526.5, 390.5),
        (386, 333.5)],
    4: [(205, 316), (176, 403.5), (224, 461), (203.5, 547.5), (198.5, 640), (378.5, 748.5),
        (527, 668.5), (565.5, 576), (587, 499), (543, 460), (584, 346), (483.5, 292.5),
        (410.5, 324), (327.5, 322)],
    5: [(247, 750.5), (344, 777), (420.5, 781), (507, 761.5), (489.5, 666), (470.5, 591.5),
        (537.5, 486.5), (515.5, 426), (462.5, 243), (389, 290), (336.5, 229), (256.5, 417.5),
        (241.5, 531.5), (287, 586), (264.5, 662)],
    6: [(446, 571), (466.5, 499), (480.5, 441), (526.5, 371), (460.5, 294.5), (330, 299),
        (271, 369.5), (276.5, 437), (295.5, 495), (269.5, 569.5), (239.5, 653), (251.5, 755.5),
        (356, 682.5), (434, 769), (475, 664)],
    7: [(178.5, 632.5), (278.5, 690.5), (376.5, 632.5), (463, 537.5), (564.5, 476.5),
        (587, 371.5), (450.5, 348.5), (322.5, 363), (269, 491), (258.5, 342), (198, 467.5)],
    8: [(296, 343.5), (292.5, 474), (305, 566), (311, 687), (412.5, 740), (452.5, 632.5),
        (462.5, 571), (472.5, 434), (472, 319), (363, 296.5)],
    9: [(383, 359), (185.5, 552), (280.5, 673.5), (465, 679), (576.5, 563.5)],
    10: [(217.5, 382.5), (195.5, 503), (298, 539), (346.5, 699.5), (539, 678), (574.5, 610),
         (561.5, 501), (517, 467), (497, 370), (371.5, 338)],
}


def px(p):
    """A design point as a pixel of the picture canvas."""
    return (p[0] - CENTRE[0] + PIC_W / 2, PIC_H / 2 - (p[1] - CENTRE[1]))


def outline_path(cr, pts, tension=0.5, sharp=()):
    """A closed curve through `pts` (pixels): Catmull-Rom with `tension` (0 = straight),
    except at the indices in `sharp`, whose corners stay pointed."""
    n = len(pts)
    cr.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        t1 = 0.0 if i in sharp else tension
        t2 = 0.0 if (i + 1) % n in sharp else tension
        c1 = (p1[0] + (p2[0] - p0[0]) * t1 / 3, p1[1] + (p2[1] - p0[1]) * t1 / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * t2 / 3, p2[1] - (p3[1] - p1[1]) * t2 / 3)
        cr.curve_to(*c1, *c2, *p2)
    cr.close_path()


def shape(cr, n, fill_top, fill_bottom, tension=0.5, sharp=()):
    """Fills picture n's outline with a vertical gradient and leaves the path for clipping."""
    pts = [px(p) for p in PATHS[n]]
    outline_path(cr, pts, tension, sharp)
    ys = [p[1] for p in pts]
    cr.set_source(S.vgradient(min(ys), max(ys), fill_top, fill_bottom))
    cr.fill_preserve()
    return pts


def stroke_outline(cr, n, tension=0.5, sharp=(), width=7):
    pts = [px(p) for p in PATHS[n]]
    outline_path(cr, pts, tension, sharp)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(width)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()


def fill_path(cr, colour, alpha=1.0):
    cr.set_source_rgba(*S.rgb(colour, alpha))
    cr.fill()


def ellipse(cr, cx, cy, rx, ry):
    cr.save()
    cr.translate(cx, cy)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def glint(cr, cx, cy, rx, ry, alpha=0.55):
    ellipse(cr, cx, cy, rx, ry)
    fill_path(cr, S.WHITE, alpha)


def sparkle_at(img, x, y, size):
    S.paste_center(img, S.sparkle(size, S.WHITE, S.YELLOW_LIGHT), x, y)


def picture_mirror(cr):
    """1: a princess's hand mirror: a golden frame, blue glass with a glint, a pink handle."""
    n, t = 1, 0.55
    shape(cr, n, S.YELLOW_LIGHT, S.ORANGE, t)
    cr.save()
    cr.clip()
    cx, cy = px((380, 640))
    ellipse(cr, cx, cy, 112, 122)
    cr.set_source(S.vgradient(cy - 122, cy + 122, S.SKY_LIGHT, S.SKY))
    cr.fill_preserve()
    cr.set_line_width(5)
    cr.set_source_rgb(*S.rgb(S.ORANGE))
    cr.stroke()
    glint(cr, cx - 45, cy - 50, 28, 48, 0.6)
    # the handle: pink with a heart
    hx, hy = px((385, 340))
    cr.rectangle(hx - 40, hy - 70, 80, 150)
    cr.set_source_rgba(*S.rgb(S.HOT_PINK, 0.55))
    cr.fill()
    cr.restore()
    S.heart_path(cr, hx, hy, 44)
    fill_path(cr, S.ROSE)
    stroke_outline(cr, n, t)


def picture_jar(cr):
    """2: a jar of strawberry jam: a checked lid on the neck, a red glass body, a label."""
    n, t = 2, 0.45
    shape(cr, n, S.PINK, S.ROSE, t, sharp=(0, 2))
    cr.save()
    cr.clip()
    # the lid: everything above the neck's foot (y 590 in design units), red and white checks
    top = px((0, 590))[1]
    for row in range(6):
        for col in range(12):
            if (row + col) % 2 == 0:
                cr.rectangle(40 + col * 30, top - (row + 1) * 30, 30, 30)
    cr.set_source_rgba(1, 1, 1, 0.85)
    cr.fill()
    cr.rectangle(0, top - 6, PIC_W, 12)
    fill_path(cr, S.PLUM, 0.5)
    cr.restore()
    # the label
    lx, ly = px((380, 450))
    S.rounded_rect(cr, lx - 95, ly - 60, 190, 120, 24)
    fill_path(cr, S.CREAM)
    glint(cr, px((255, 480))[0], px((255, 480))[1], 10, 40, 0.45)
    stroke_outline(cr, n, t, sharp=(0, 2))
    return (lx, ly)


def picture_tulip(cr):
    """3: a tulip: a green stem and leaf under a pink flower with three petal tips."""
    n, t = 3, 0.4
    sharp = (3, 6, 9, 13)
    bx, by = px((386, 333.5))
    # stem and leaf first, under the flower
    cr.move_to(bx, by)
    # the stem ends round just above the picture's bottom
    cr.curve_to(bx - 4, by + 40, bx + 6, by + 80, bx, PIC_H - 12)
    cr.set_line_width(18)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgb(*S.rgb(S.MINT_DARK))
    cr.stroke()
    cr.set_line_cap(cairo.LINE_CAP_BUTT)
    cr.move_to(bx, PIC_H - 10)
    cr.curve_to(bx + 40, by + 40, bx + 110, by + 30, bx + 140, by + 10)
    cr.curve_to(bx + 110, by + 70, bx + 60, by + 95, bx, PIC_H - 10)
    fill_path(cr, S.MINT)
    shape(cr, n, S.PINK_LIGHT, S.HOT_PINK, t, sharp)
    cr.new_path()
    # petal folds from the two dips down to the bottom
    for dip in ((313, 574), (449.5, 576)):
        dx, dy = px(dip)
        cr.move_to(dx, dy)
        cr.curve_to(dx, dy + 60, (dx + bx) / 2, by - 50, bx, by - 8)
    cr.set_line_width(5)
    cr.set_source_rgba(*S.rgb(S.ROSE, 0.8))
    cr.stroke()
    glint(cr, px((250, 540))[0], px((250, 540))[1], 12, 40, 0.5)
    stroke_outline(cr, n, t, sharp)


def _poly(cr, pts):
    """A closed path through design points."""
    cr.move_to(*px(pts[0]))
    for p in pts[1:]:
        cr.line_to(*px(p))
    cr.close_path()


def _plum_stroke(cr, width=7):
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(width)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()


def picture_house(cr):
    """4: a little cottage, square and upright: cream walls under a rose roof with a chimney, a
    door, two windows and a heart in the gable. It fills the dots' shape (x 176..587,
    y 292..748) without following their wobbles."""
    # the chimney, behind the roof
    _poly(cr, [(470, 650), (470, 728), (516, 728), (516, 620)])
    fill_path(cr, S.mix(S.ROSE, S.PLUM, 0.2))
    _poly(cr, [(470, 650), (470, 728), (516, 728), (516, 620)])
    _plum_stroke(cr, 6)
    # the walls
    x0, y0 = px((212, 598))
    x1, y1 = px((552, 300))
    cr.rectangle(x0, y0, x1 - x0, y1 - y0)
    cr.set_source(S.vgradient(y0, y1, S.CREAM, S.YELLOW_LIGHT))
    cr.fill_preserve()
    _plum_stroke(cr)
    # the roof
    roof = [(184, 592), (382, 748), (580, 592)]
    _poly(cr, roof)
    fill_path(cr, S.ROSE)
    cr.save()
    _poly(cr, roof)
    cr.clip()
    for k in range(1, 5):
        yy = px((0, 592 + k * 30))[1]
        cr.move_to(0, yy)
        cr.line_to(PIC_W, yy)
    cr.set_line_width(3)
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.stroke()
    cr.restore()
    _poly(cr, roof)
    _plum_stroke(cr)
    hx, hy = px((382, 652))
    S.heart_path(cr, hx, hy, 44)
    fill_path(cr, S.YELLOW)
    # the door, arched
    dx, top = px((382, 430))
    bottom = px((0, 300))[1]
    cr.move_to(dx - 40, bottom)
    cr.line_to(dx - 40, top + 40)
    cr.arc(dx, top + 40, 40, math.pi, 2 * math.pi)
    cr.line_to(dx + 40, bottom)
    cr.close_path()
    fill_path(cr, S.LILAC_DARK)
    cr.arc(dx + 22, px((0, 360))[1], 6, 0, 2 * math.pi)
    fill_path(cr, S.YELLOW)
    # two windows with crossed bars
    for wx in (278, 486):
        x, y = px((wx, 500))
        S.rounded_rect(cr, x - 38, y - 38, 76, 76, 12)
        fill_path(cr, S.SKY_LIGHT)
        S.rounded_rect(cr, x - 38, y - 38, 76, 76, 12)
        _plum_stroke(cr, 4)
        cr.move_to(x, y - 38)
        cr.line_to(x, y + 38)
        cr.move_to(x - 38, y)
        cr.line_to(x + 38, y)
        cr.set_line_width(5)
        cr.set_source_rgb(*S.rgb(S.WHITE))
        cr.stroke()


def picture_dress(cr):
    """5: a princess dress, the same on both sides: puffed sleeves, a lilac bodice, a golden
    sash with a bow and a wide pink skirt with a scalloped hem, within the dots' shape
    (x 241..537, y 229..781)."""
    cx = 382
    # puffed sleeves
    for sx in (cx - 96, cx + 96):
        x, y = px((sx, 738))
        cr.arc(x, y, 34, 0, 2 * math.pi)
        fill_path(cr, S.PINK_LIGHT)
        cr.arc(x, y, 34, 0, 2 * math.pi)
        _plum_stroke(cr, 6)
    # the skirt: from the waist out to a scalloped hem
    hem_y, waist_y = 262, 600
    left, right = cx - 162, cx + 162
    cr.move_to(*px((cx - 52, waist_y)))
    cr.curve_to(*px((cx - 90, 520)), *px((left, 380)), *px((left, hem_y)))
    n = 5
    w = (right - left) / n
    for k in range(n):
        a = px((left + k * w, hem_y))
        b = px((left + (k + 1) * w, hem_y))
        cr.curve_to(a[0] + w * 0.1, a[1] + 34, b[0] - w * 0.1, b[1] + 34, *b)
    cr.curve_to(*px((right, 380)), *px((cx + 90, 520)), *px((cx + 52, waist_y)))
    cr.close_path()
    y0, y1 = px((0, waist_y))[1], px((0, hem_y))[1]
    cr.set_source(S.vgradient(y0, y1, S.PINK_LIGHT, S.PINK))
    cr.fill_preserve()
    _plum_stroke(cr)
    # soft folds
    for dx in (-80, 0, 80):
        cr.move_to(*px((cx + dx * 0.35, 590)))
        cr.line_to(*px((cx + dx, 300)))
    cr.set_line_width(4)
    cr.set_source_rgba(*S.rgb(S.HOT_PINK, 0.5))
    cr.stroke()
    # the bodice
    bodice = [(cx - 90, 758), (cx - 40, 736), (cx + 40, 736), (cx + 90, 758), (cx + 56, 600),
              (cx - 56, 600)]
    _poly(cr, bodice)
    y0, y1 = px((0, 760))[1], px((0, 600))[1]
    cr.set_source(S.vgradient(y0, y1, S.LILAC_LIGHT, S.LILAC))
    cr.fill()
    _poly(cr, bodice)
    _plum_stroke(cr)
    # the sash and its bow
    x0, ya = px((cx - 60, 618))
    x1, yb = px((cx + 60, 590))
    S.rounded_rect(cr, x0, ya, x1 - x0, yb - ya, 8)
    cr.set_source(S.vgradient(ya, yb, S.YELLOW_LIGHT, S.ORANGE))
    cr.fill()
    bx, by = px((cx, 604))
    for d in (-1, 1):
        cr.move_to(bx, by)
        cr.line_to(bx + d * 34, by - 20)
        cr.line_to(bx + d * 34, by + 20)
        cr.close_path()
        fill_path(cr, S.HOT_PINK)
    cr.arc(bx, by, 9, 0, 2 * math.pi)
    fill_path(cr, S.YELLOW)


def picture_cat(cr):
    """6: a sitting cat: orange, two pointed ears, big eyes, a pink nose and whiskers."""
    n, t = 6, 0.35
    sharp = (11, 12, 13)
    # the tail first, curling out on the right
    tx, ty = px((500, 330))
    cr.move_to(tx - 20, ty)
    cr.curve_to(tx + 80, ty - 10, tx + 90, ty - 120, tx + 40, ty - 160)
    cr.set_line_width(26)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgb(*S.rgb(S.ORANGE))
    cr.stroke()
    shape(cr, n, S.YELLOW, S.ORANGE, t, sharp)
    cr.new_path()
    for ex in (318, 410):
        x, y = px((ex, 650))
        ellipse(cr, x, y, 20, 26)
        fill_path(cr, S.PLUM_DARK)
        glint(cr, x - 6, y - 9, 6, 8, 0.9)
    nx, ny = px((362, 612))
    cr.move_to(nx - 12, ny - 6)
    cr.line_to(nx + 12, ny - 6)
    cr.line_to(nx, ny + 8)
    cr.close_path()
    fill_path(cr, S.HOT_PINK)
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    for side in (-1, 1):
        for k in (-1, 0, 1):
            cr.move_to(nx + side * 24, ny + 6 + k * 10)
            cr.line_to(nx + side * 80, ny + k * 20)
    cr.stroke()
    # ears' insides and a belly patch
    for ear in ((258, 720), (425, 720)):
        x, y = px(ear)
        ellipse(cr, x, y, 14, 22)
        fill_path(cr, S.PINK)
    bx, by = px((380, 400))
    ellipse(cr, bx, by, 62, 80)
    fill_path(cr, S.YELLOW_LIGHT, 0.9)
    stroke_outline(cr, n, t, sharp)


def picture_shoe(cr):
    """7: a princess's high-heeled shoe: hot pink with a bow and a golden heel tip."""
    n, t = 7, 0.3
    sharp = (0, 5, 8, 9)
    shape(cr, n, S.PINK, S.HOT_PINK, t, sharp)
    cr.new_path()
    # the opening of the shoe
    a, b = px((200, 620)), px((360, 625))
    cr.move_to(*a)
    cr.curve_to(a[0] + 40, a[1] + 50, b[0] - 40, b[1] + 50, *b)
    cr.curve_to(b[0] - 40, b[1] + 20, a[0] + 40, a[1] + 16, *a)
    fill_path(cr, S.ROSE)
    # a bow on the toe
    bx, by = px((470, 500))
    for side in (-1, 1):
        cr.move_to(bx, by)
        cr.line_to(bx + side * 36, by - 24)
        cr.line_to(bx + side * 36, by + 24)
        cr.close_path()
    fill_path(cr, S.LILAC)
    cr.arc(bx, by, 10, 0, 2 * math.pi)
    fill_path(cr, S.LILAC_DARK)
    hx, hy = px((264, 350))
    cr.rectangle(hx - 9, hy - 10, 18, 20)
    fill_path(cr, S.YELLOW)
    glint(cr, px((420, 430))[0], px((420, 430))[1], 50, 10, 0.45)
    stroke_outline(cr, n, t, sharp)


def picture_bottle(cr):
    """8: a bottle of nail varnish: a tall plum cap over a pink glass bottle."""
    n, t = 8, 0.25
    sharp = (0, 9)
    shape(cr, n, S.PINK_LIGHT, S.HOT_PINK, t, sharp)
    cr.save()
    cr.clip()
    y0 = px((0, 600))[1]
    cr.rectangle(0, 0, PIC_W, y0)
    cr.set_source(S.vgradient(0, y0, S.LILAC, S.LILAC_DARK))
    cr.fill()
    cr.rectangle(0, y0 - 8, PIC_W, 16)
    fill_path(cr, S.YELLOW)
    cr.restore()
    glint(cr, px((330, 470))[0], px((330, 470))[1], 14, 70, 0.5)
    glint(cr, px((335, 680))[0], px((335, 680))[1], 10, 30, 0.45)
    sparkle_pos = px((420, 400))
    stroke_outline(cr, n, t, sharp)
    return sparkle_pos


def picture_gem(cr):
    """9: a sparkling gem: sky-blue facets around a pale top."""
    n, t = 9, 0.0
    pts = shape(cr, n, S.SKY_LIGHT, S.SKY, t)
    cr.new_path()
    # the table (top facet) and the facet lines down to the point
    g2, g3, g4, g5, g1 = pts[1], pts[2], pts[3], pts[4], pts[0]
    t2 = (g2[0] + (g5[0] - g2[0]) * 0.25, g2[1] + 10)
    t5 = (g5[0] - (g5[0] - g2[0]) * 0.25, g5[1] + 10)
    cr.move_to(*g2)
    cr.line_to(*g5)
    cr.set_line_width(5)
    cr.set_source_rgb(*S.rgb(S.SKY_DARK))
    cr.stroke()
    cr.move_to(*g3)
    cr.line_to(*t2)
    cr.line_to(*g2)
    cr.close_path()
    cr.move_to(*g4)
    cr.line_to(*t5)
    cr.line_to(*g5)
    cr.close_path()
    fill_path(cr, S.WHITE, 0.45)
    for top in (t2, t5, ((g3[0] + g4[0]) / 2, g3[1])):
        cr.move_to(*top)
        cr.line_to(*g1)
    cr.move_to(*t2)
    cr.line_to(*t5)
    cr.set_line_width(4)
    cr.set_source_rgba(*S.rgb(S.SKY_DARK, 0.8))
    cr.stroke()
    stroke_outline(cr, n, t)
    return [((g3[0] + g4[0]) / 2 + 40, g3[1] + 40), (g1[0] - 50, g1[1] - 110)]


def picture_bag(cr):
    """10: a little handbag, the same on both sides: a golden handle over a lilac bag with a
    darker flap and a golden clasp, within the dots' shape (x 195..574, y 338..700)."""
    cx = 384
    a, b = px((cx - 92, 560)), px((cx + 92, 560))
    cr.move_to(*a)
    cr.curve_to(a[0], a[1] - 150, b[0], b[1] - 150, *b)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(22)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke_preserve()
    cr.set_line_width(14)
    cr.set_source_rgb(*S.rgb(S.ORANGE))
    cr.stroke()
    body = [(cx - 140, 570), (cx + 140, 570), (cx + 172, 350), (cx - 172, 350)]

    def body_path():
        p0, p1, p2, p3 = [px(p) for p in body]
        r = 26
        cr.move_to(p0[0] + r, p0[1])
        cr.line_to(p1[0] - r, p1[1])
        cr.curve_to(p1[0], p1[1], p1[0], p1[1], p1[0] + 3, p1[1] + r)
        cr.line_to(p2[0] - 3, p2[1] - r)
        cr.curve_to(p2[0], p2[1], p2[0], p2[1], p2[0] - r, p2[1])
        cr.line_to(p3[0] + r, p3[1])
        cr.curve_to(p3[0], p3[1], p3[0], p3[1], p3[0] + 3, p3[1] - r)
        cr.line_to(p0[0] - 3, p0[1] + r)
        cr.curve_to(p0[0], p0[1], p0[0], p0[1], p0[0] + r, p0[1])
        cr.close_path()

    body_path()
    y0, y1 = px((0, 570))[1], px((0, 350))[1]
    cr.set_source(S.vgradient(y0, y1, S.LILAC_LIGHT, S.LILAC))
    cr.fill()
    # the flap, a soft curve down to the clasp
    cr.save()
    body_path()
    cr.clip()
    f0, f1 = px((cx - 180, 575)), px((cx + 180, 575))
    tip = px((cx, 470))
    cr.move_to(*f0)
    cr.line_to(f0[0], px((0, 520))[1])
    cr.curve_to(f0[0] + 80, tip[1], tip[0] - 60, tip[1], *tip)
    cr.curve_to(tip[0] + 60, tip[1], f1[0] - 80, tip[1], f1[0], px((0, 520))[1])
    cr.line_to(*f1)
    cr.close_path()
    fill_path(cr, S.LILAC_DARK, 0.55)
    cr.restore()
    body_path()
    _plum_stroke(cr)
    x, y = px((cx, 478))
    cr.arc(x, y, 20, 0, 2 * math.pi)
    fill_path(cr, S.YELLOW)
    cr.arc(x, y, 20, 0, 2 * math.pi)
    _plum_stroke(cr, 4)
    cr.arc(x, y, 8, 0, 2 * math.pi)
    fill_path(cr, S.ORANGE)
    glint(cr, *px((cx - 100, 420)), 14, 30, 0.35)


PICTURES = [picture_mirror, picture_jar, picture_tulip, picture_house, picture_dress,
            picture_cat, picture_shoe, picture_bottle, picture_gem, picture_bag]


def pictures():
    for n, draw in enumerate(PICTURES, start=1):
        surf, cr = S.canvas(PIC_W, PIC_H)
        extra = draw(cr)
        img = S.to_image(surf)
        if n == 2:      # the jam label's strawberry
            S.paste_center(img, S.emoji("strawberry", 90), *extra)
        elif n == 8:
            sparkle_at(img, *extra, 40)
        elif n == 9:
            for p in extra:
                sparkle_at(img, *p, 56)
        S.save_png(img, f"ConnectDotsObject{n}.png")
