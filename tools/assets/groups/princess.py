"""The dress-up princess, in layers, shared by the dress-up and find-the-gift activities:
her body ("body.png"), open and closed eyes, seven mouths, four dresses, three wands, three
crowns, and her three cheers ("Happy1..3.mp3").

Both activities put every layer at a fixed centre on the phone's screen (design units, y up):

    body     (385.5, 571.9)     mouth  (384, 613.83)     eyes (384.5, 666.25)
    dress    (388.49, 445.11)   crown  (386.5, 790.04)
    wand     anchor (0, 0) at (481.77, 490.91): its canvas's bottom-left corner is in her hand,
             and it rocks +-5 degrees about that corner.

So every part is drawn in one shared coordinate system (the design space) and cut out on a
canvas whose centre (or, for the wand, bottom-left corner) lies exactly at its position: each
feature lands on the same spot whichever layers are shown.

Her figure, in design units: face centred at (385, 655), radius 70 (chin at 585); hair up to
752, so the crowns' bands (742..756) sit on it and their tips stay below the find-the-gift
screen's top edge (826); shoulders at 568, hands at (292, 497) and (482, 497); dresses from the
neckline (570) to the hem (325), which stays above the dress-up's thumbnails (tops at ~310);
shoes down to 300. Find the gift hides everything below its table's top edge (~450), so her
face, arms, hands, wand and the dress's bodice must read on their own.
"""

import math

import cairo

import style as S

SKIN = (255, 222, 200)
SKIN_SHADE = (240, 188, 168)
HAIR = (250, 196, 72)
HAIR_DARK = (214, 150, 40)
FACE = (385.0, 655.0)
FACE_R = 70.0
EYES = ((358.0, 666.25), (411.0, 666.25))
MOUTH = (384.0, 613.83)
HANDS = ((292.0, 497.0), (482.0, 497.0))
WAND_CORNER = (481.77, 490.91)
NECK_Y, WAIST_Y, HEM_Y = 570.0, 505.0, 325.0


def _y(design_y):
    """Design y (up) to the shared picture's y (down)."""
    return S.DESIGN_H - design_y


def _part(w, h, cx, cy):
    """A w x h canvas centred at design (cx, cy), its cairo context drawing in the shared
    coordinates (design x, design y flipped)."""
    surf, cr = S.canvas(w, h)
    cr.translate(-(cx - w / 2), -(_y(cy) - h / 2))
    return surf, cr


def _ellipse(cr, cx, cy, rx, ry):
    cr.save()
    cr.translate(cx, cy)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def _fill_stroke(cr, paint, edge=S.PLUM, width=3.0):
    if isinstance(paint, cairo.Pattern):
        cr.set_source(paint)
    else:
        cr.set_source_rgb(*S.rgb(paint))
    cr.fill_preserve()
    cr.set_line_width(width)
    cr.set_source_rgb(*S.rgb(edge))
    cr.stroke()


# --------------------------------------------------------------------------- body


def body():
    """Hair, face (no eyes or mouth: those are layers of their own), neck, arms, hands, legs
    and shoes. Her torso is never seen: a dress always lies over it."""
    surf, cr = _part(261, 551, 385.5, 571.9)
    fx, fy = FACE[0], _y(FACE[1])
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    # long hair behind her, down to the shoulders, ending in curls
    cr.move_to(fx - 72, fy - 10)
    cr.curve_to(fx - 102, fy + 40, fx - 104, fy + 90, fx - 92, fy + 112)
    for i in range(3):
        x = fx - 92 + i * 20
        cr.curve_to(x + 2, fy + 128, x + 18, fy + 128, x + 20, fy + 112)
    cr.line_to(fx + 32, fy + 100)
    for i in range(3):
        x = fx + 32 + i * 20
        cr.curve_to(x + 2, fy + 128, x + 18, fy + 128, x + 20, fy + 112)
    cr.curve_to(fx + 104, fy + 90, fx + 102, fy + 40, fx + 72, fy - 10)
    cr.close_path()
    _fill_stroke(cr, S.vgradient(fy - 20, fy + 130, HAIR, HAIR_DARK), HAIR_DARK, 3)
    # the crown of her hair, behind the face
    cr.arc(fx, fy - 13, FACE_R + 14, 0, 2 * math.pi)
    _fill_stroke(cr, HAIR, HAIR_DARK, 3)
    # legs and shoes below the hem
    for s in (-1, 1):
        x = fx + s * 22
        cr.rectangle(x - 9, _y(HEM_Y + 10), 18, 24)
        cr.set_source_rgb(*S.rgb(SKIN))
        cr.fill()
        _ellipse(cr, x + s * 5, _y(307), 19, 10)
        _fill_stroke(cr, S.HOT_PINK, S.ROSE, 3)
        _ellipse(cr, x + s * 1, _y(310), 6, 3)
        cr.set_source_rgba(1, 1, 1, 0.7)
        cr.fill()
    # neck and shoulders (the dresses' necklines cover the rest)
    cr.rectangle(fx - 13, _y(NECK_Y + 22), 26, 30)
    cr.set_source_rgb(*S.rgb(SKIN))
    cr.fill()
    cr.move_to(fx - 40, _y(NECK_Y - 6))
    cr.curve_to(fx - 36, _y(NECK_Y + 6), fx - 16, _y(NECK_Y + 8), fx, _y(NECK_Y + 8))
    cr.curve_to(fx + 16, _y(NECK_Y + 8), fx + 36, _y(NECK_Y + 6), fx + 40, _y(NECK_Y - 6))
    cr.close_path()
    cr.fill()
    # arms: from the shoulders out and down to the hands, clear of every dress's skirt
    for s, (hx, hy) in zip((-1, 1), HANDS):
        cr.move_to(fx + s * 30, _y(NECK_Y - 4))
        cr.curve_to(fx + s * 52, _y(NECK_Y - 10), hx - s * 6, _y(hy + 40), hx, _y(hy + 4))
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_line_width(21)
        cr.set_source_rgb(*S.rgb(S.mix(SKIN, S.PLUM, 0.3)))
        cr.stroke_preserve()
        cr.set_line_width(16)
        cr.set_source_rgb(*S.rgb(SKIN))
        cr.stroke()
        cr.arc(hx, _y(hy), 11, 0, 2 * math.pi)
        _fill_stroke(cr, SKIN, S.mix(SKIN, S.PLUM, 0.3), 2.5)
    # face
    cr.arc(fx, fy, FACE_R, 0, 2 * math.pi)
    _fill_stroke(cr, SKIN, S.mix(SKIN, S.PLUM, 0.35), 3.5)
    # ears peeking out of the hair
    # fringe: a soft sweep across the forehead
    cr.move_to(fx - FACE_R - 4, fy - 4)
    cr.curve_to(fx - FACE_R - 6, fy - 98, fx + FACE_R + 6, fy - 98, fx + FACE_R + 4, fy - 4)
    cr.curve_to(fx + 52, fy - 36, fx + 18, fy - 44, fx - 4, fy - 56)
    cr.curve_to(fx - 20, fy - 34, fx - 50, fy - 28, fx - FACE_R - 4, fy - 4)
    cr.close_path()
    _fill_stroke(cr, S.vgradient(fy - 90, fy, HAIR, HAIR_DARK), HAIR_DARK, 2.5)
    # rosy cheeks
    for ex, _ in EYES:
        cr.arc(ex + (-6 if ex < fx else 6), _y(636), 12, 0, 2 * math.pi)
        cr.set_source_rgba(*S.rgb(S.PINK, 0.5))
        cr.fill()
    # a tiny nose
    cr.move_to(fx - 3, _y(640))
    cr.curve_to(fx - 1, _y(636), fx + 3, _y(636), fx + 5, _y(639))
    cr.set_line_width(2.5)
    cr.set_source_rgb(*S.rgb(SKIN_SHADE))
    cr.stroke()
    S.save_png(S.to_image(surf), "body.png")


# --------------------------------------------------------------------------- eyes


def eyes():
    """Open eyes (big, dark, two highlights, lashes) and closed eyes (skin over the open ones
    and two happy arcs) on the same 121 x 51 canvas."""
    surf, cr = _part(121, 51, 384.5, 666.25)
    for ex, ey in EYES:
        ey = _y(ey)
        _ellipse(cr, ex, ey, 11, 14)
        cr.set_source_rgb(*S.rgb(S.PLUM_DARK))
        cr.fill()
        cr.arc(ex + 3, ey - 5, 4.5, 0, 2 * math.pi)
        cr.set_source_rgb(1, 1, 1)
        cr.fill()
        cr.arc(ex - 4, ey + 5, 2, 0, 2 * math.pi)
        cr.fill()
        s = -1 if ex < FACE[0] else 1
        cr.move_to(ex + s * 9, ey - 10)
        cr.line_to(ex + s * 17, ey - 16)
        cr.set_line_width(3)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_source_rgb(*S.rgb(S.PLUM_DARK))
        cr.stroke()
    S.save_png(S.to_image(surf), "eyesopen.png")
    surf, cr = _part(121, 51, 384.5, 666.25)
    for ex, ey in EYES:
        ey = _y(ey)
        _ellipse(cr, ex, ey, 15, 18.5)
        cr.set_source_rgb(*S.rgb(SKIN))
        cr.fill()
        cr.move_to(ex - 11, ey + 1)
        cr.curve_to(ex - 5, ey + 8, ex + 5, ey + 8, ex + 11, ey + 1)
        cr.set_line_width(4)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_source_rgb(*S.rgb(S.PLUM_DARK))
        cr.stroke()
        s = -1 if ex < FACE[0] else 1
        cr.move_to(ex + s * 10, ey + 2)
        cr.line_to(ex + s * 16, ey - 3)
        cr.set_line_width(3)
        cr.stroke()
    S.save_png(S.to_image(surf), "eyesclose.png")


# --------------------------------------------------------------------------- mouths
# 1 a sweet smile (at rest), 2 a little open, 3 an open "oh", 4 a big happy grin: the
# dress-up talks through 2-3-4-1 after every choice, and find the gift grins with 4 after a
# right guess and says "oh" with 3 after a wrong one; 5-6-7 are a wobbly pout (flat, down,
# a little "o" of dismay) for the other wrong-guess face.


def mouth(i):
    surf, cr = _part(65, 45, 384.0, 613.83)
    mx, my = MOUTH[0], _y(MOUTH[1])
    plum, red, tongue = S.rgb(S.PLUM), S.rgb(S.ROSE), S.rgb(S.PINK)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)

    def line(points, width=4):
        cr.move_to(*points[0])
        if len(points) == 4:
            cr.curve_to(*points[1], *points[2], *points[3])
        else:
            for p in points[1:]:
                cr.line_to(*p)
        cr.set_line_width(width)
        cr.set_source_rgb(*plum)
        cr.stroke()

    def open_mouth(rx, ry, dy=0.0):
        _ellipse(cr, mx, my + dy, rx, ry)
        cr.set_source_rgb(*red)
        cr.fill_preserve()
        cr.set_line_width(3)
        cr.set_source_rgb(*plum)
        cr.stroke()
        _ellipse(cr, mx, my + dy + ry * 0.45, rx * 0.6, ry * 0.4)
        cr.set_source_rgb(*tongue)
        cr.fill()

    if i == 1:
        line([(mx - 14, my - 3), (mx - 6, my + 7), (mx + 6, my + 7), (mx + 14, my - 3)])
    elif i == 2:
        open_mouth(10, 6)
    elif i == 3:
        open_mouth(11, 12)
    elif i == 4:
        # a wide grin: flat top, round bottom, a row of teeth
        cr.move_to(mx - 20, my - 6)
        cr.curve_to(mx - 16, my + 18, mx + 16, my + 18, mx + 20, my - 6)
        cr.close_path()
        cr.set_source_rgb(*red)
        cr.fill_preserve()
        cr.set_line_width(3)
        cr.set_source_rgb(*plum)
        cr.stroke()
        cr.rectangle(mx - 15, my - 5, 30, 5)
        cr.set_source_rgb(1, 1, 1)
        cr.fill()
        _ellipse(cr, mx, my + 8, 9, 4)
        cr.set_source_rgb(*tongue)
        cr.fill()
    elif i == 5:
        line([(mx - 13, my + 2), (mx - 6, my - 1), (mx + 6, my + 3), (mx + 13, my)])
    elif i == 6:
        line([(mx - 14, my + 6), (mx - 6, my - 4), (mx + 6, my - 4), (mx + 14, my + 6)])
    else:
        open_mouth(6, 7, 2)
    S.save_png(S.to_image(surf), f"Dressup_Prin_mouth_{i}.png")


# --------------------------------------------------------------------------- dresses


def _dress_path(cr, fx, half_top, half_waist, half_hem, hem_y, scallops=0):
    """A sleeveless gown: straps at the neckline, a fitted bodice, a bell skirt."""
    top, waist, hem = _y(NECK_Y - 2), _y(WAIST_Y), _y(hem_y)
    cr.move_to(fx - half_top, top)
    cr.curve_to(fx - half_top + 8, top + 10, fx - 12, top + 12, fx, top + 12)
    cr.curve_to(fx + 12, top + 12, fx + half_top - 8, top + 10, fx + half_top, top)
    cr.curve_to(fx + half_top + 2, top + 30, fx + half_waist, waist - 20, fx + half_waist, waist)
    cr.curve_to(fx + half_waist + 20, waist + 50, fx + half_hem - 10, hem - 60, fx + half_hem, hem)
    if scallops:
        step = 2 * half_hem / scallops
        for k in range(scallops):
            x0 = fx + half_hem - k * step
            cr.curve_to(x0 - step * 0.1, hem + 16, x0 - step * 0.9, hem + 16, x0 - step, hem)
    else:
        cr.curve_to(fx + half_hem * 0.5, hem + 10, fx - half_hem * 0.5, hem + 10, fx - half_hem, hem)
    cr.curve_to(fx - half_hem + 10, hem - 60, fx - half_waist - 20, waist + 50, fx - half_waist, waist)
    cr.curve_to(fx - half_waist, waist - 20, fx - half_top - 2, top + 30, fx - half_top, top)
    cr.close_path()


def _skirt_half(y_design, half_waist, half_hem, hem_y):
    t = (WAIST_Y - y_design) / (WAIST_Y - hem_y)
    return half_waist + (half_hem - half_waist) * (t ** 0.9)


def dress(n):
    """dress0: the everyday lilac dress she starts in (plain, so every gown is a treat);
    dress1: a pink ball gown with ruffles and hearts; dress2: a sky-blue gown with stars;
    dress3: a mint-and-yellow gown with flowers. 281 x 289 (y 300.6..589.6, x 248..529): the
    scalloped hems dip to about y 309 and stay clear of the canvas's foot, the skirt stays
    inside x 262..515 and the bodice narrower than her shoulders, so her arms and hands
    (x < 305 and > 470 at hand height) are never covered."""
    surf, cr = _part(281, 289, 388.49, 445.11)
    fx = FACE[0]
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    r = S.rng(f"dress{n}.png")
    if n == 0:
        fill, light, dark = S.LILAC, S.LILAC_LIGHT, S.LILAC_DARK
        half_hem, scallops = 96, 0
    elif n == 1:
        fill, light, dark = S.PINK, S.PINK_LIGHT, S.ROSE
        half_hem, scallops = 124, 9
    elif n == 2:
        fill, light, dark = S.SKY, S.SKY_LIGHT, S.SKY_DARK
        half_hem, scallops = 120, 7
    else:
        fill, light, dark = S.MINT, S.MINT_LIGHT, S.MINT_DARK
        half_hem, scallops = 122, 8
    half_top, half_waist = 36, 28
    _dress_path(cr, fx, half_top, half_waist, half_hem, HEM_Y, scallops)
    g = cairo.LinearGradient(fx - half_hem, 0, fx + half_hem, 0)
    g.add_color_stop_rgb(0, *S.rgb(S.mix(fill, dark, 0.35)))
    g.add_color_stop_rgb(0.45, *S.rgb(S.mix(fill, S.WHITE, 0.3)))
    g.add_color_stop_rgb(1, *S.rgb(S.mix(fill, dark, 0.45)))
    _fill_stroke(cr, g, dark, 3.5)
    waist = _y(WAIST_Y)
    if n == 0:
        # a round white collar and two buttons: a simple day dress
        for s in (-1, 1):
            _ellipse(cr, fx + s * 13, _y(NECK_Y - 12), 15, 9)
            _fill_stroke(cr, S.WHITE, dark, 2)
        for k in range(2):
            cr.arc(fx, _y(NECK_Y - 34 - 18 * k), 4, 0, 2 * math.pi)
            cr.set_source_rgb(*S.rgb(S.WHITE))
            cr.fill()
        # a hem band
        cr.save()
        _dress_path(cr, fx, half_top, half_waist, half_hem, HEM_Y, 0)
        cr.clip()
        cr.rectangle(fx - 140, _y(HEM_Y + 22), 280, 40)
        cr.set_source_rgb(*S.rgb(light))
        cr.fill()
        cr.restore()
        S.save_png(S.to_image(surf), "dress0.png")
        return
    # ruffles: two scalloped white bands across the skirt
    cr.save()
    _dress_path(cr, fx, half_top, half_waist, half_hem, HEM_Y, scallops)
    cr.clip()
    for yb in (400, 350):
        half = _skirt_half(yb, half_waist, half_hem, HEM_Y)
        k = 6 if yb > 380 else 8
        step = 2 * half / k
        cr.move_to(fx - half, _y(yb))
        for i in range(k):
            x0 = fx - half + i * step
            cr.curve_to(x0 + step * 0.1, _y(yb) + 16, x0 + step * 0.9, _y(yb) + 16, x0 + step, _y(yb))
        cr.set_line_width(6)
        cr.set_source_rgba(1, 1, 1, 0.85)
        cr.stroke()
    # a pattern scattered over the skirt (hearts, stars, flowers)
    for _ in range(14):
        yd = r.uniform(HEM_Y + 20, WAIST_Y - 25)
        half = _skirt_half(yd, half_waist, half_hem, HEM_Y) - 14
        x = r.uniform(fx - half, fx + half)
        y = _y(yd)
        if n == 1:
            S.heart_path(cr, x, y, 14)
            cr.set_source_rgba(*S.rgb(S.HOT_PINK, 0.85))
            cr.fill()
        elif n == 2:
            S.star_path(cr, x, y, 8, 3.5, round_tips=1)
            cr.set_source_rgba(1, 1, 1, 0.95)
            cr.fill()
        else:
            for p in range(5):
                a = p * 2 * math.pi / 5
                cr.arc(x + math.cos(a) * 4.5, y + math.sin(a) * 4.5, 3.6, 0, 2 * math.pi)
                cr.set_source_rgb(*S.rgb(S.WHITE))
                cr.fill()
            cr.arc(x, y, 2.8, 0, 2 * math.pi)
            cr.set_source_rgb(*S.rgb(S.YELLOW))
            cr.fill()
    cr.restore()
    # a sash at the waist with a bow, in a contrasting colour
    sash = {1: S.LILAC, 2: S.YELLOW, 3: S.PINK}[n]
    S.rounded_rect(cr, fx - half_waist - 4, waist - 8, 2 * half_waist + 8, 16, 8)
    _fill_stroke(cr, sash, S.mix(sash, S.PLUM, 0.4), 2)
    for s in (-1, 1):
        cr.move_to(fx, waist)
        cr.curve_to(fx + s * 10, waist - 16, fx + s * 24, waist - 10, fx + s * 20, waist)
        cr.curve_to(fx + s * 24, waist + 10, fx + s * 10, waist + 16, fx, waist)
        cr.close_path()
        _fill_stroke(cr, sash, S.mix(sash, S.PLUM, 0.4), 2)
    cr.arc(fx, waist, 5, 0, 2 * math.pi)
    _fill_stroke(cr, S.mix(sash, S.WHITE, 0.4), S.mix(sash, S.PLUM, 0.4), 2)
    # a gem on the bodice
    S.heart_path(cr, fx, _y(NECK_Y - 32), 16) if n == 1 else \
        S.star_path(cr, fx, _y(NECK_Y - 32), 9, 4, round_tips=1)
    _fill_stroke(cr, S.YELLOW if n != 2 else S.WHITE, S.ORANGE if n != 2 else S.SKY_DARK, 1.5)
    S.save_png(S.to_image(surf), f"dress{n}.png")


# --------------------------------------------------------------------------- wands
# Canvas 91 x 131 with its bottom-left corner in her right hand: the handle starts at the
# corner and leans right, the charm at the top right. It rocks about that corner.


def wand(n):
    w, h = 91, 131
    surf, cr = S.canvas(w, h)
    x0, y0 = 8, h - 8          # the handle's end, in her fist (its round cap clear of the edges)
    x1, y1 = 50, 44            # where the charm sits
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(x0, y0)
    cr.line_to(x1, y1)
    cr.set_line_width(10)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke_preserve()
    cr.set_line_width(6)
    stick = {1: S.YELLOW_LIGHT, 2: S.WHITE, 3: S.LILAC_LIGHT}[n]
    cr.set_source_rgb(*S.rgb(stick))
    cr.stroke()
    # ribbon stripes along the handle
    for t in (0.3, 0.55, 0.8):
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        cr.arc(x, y, 3.2, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb({1: S.ORANGE, 2: S.HOT_PINK, 3: S.SKY}[n]))
        cr.fill()
    cx, cy = x1 + 4, y1 - 6
    if n == 1:
        # 33 across its points from the charm's centre: clear of the canvas's top and right
        S.star_path(cr, cx, cy, 33, 15, round_tips=3, rotation=-math.pi / 2 + 0.2)
        cr.set_source(S.vgradient(cy - 36, cy + 36, S.YELLOW_LIGHT, S.ORANGE))
        cr.fill_preserve()
        cr.set_line_width(3.5)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.stroke()
    elif n == 2:
        S.heart_path(cr, cx, cy + 2, 64)
        cr.set_source(S.vgradient(cy - 32, cy + 32, S.PINK_LIGHT, S.HOT_PINK))
        cr.fill_preserve()
        cr.set_line_width(3.5)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.stroke()
    else:
        # a crescent moon with a little star: the moon's disc with a smaller disc taken out of
        # its upper right, the two arcs joined where the circles cross
        R, (ox, oy), r = 31, (cx + 15, cy - 11), 26
        d = math.hypot(ox - cx, oy - cy)
        base = math.atan2(oy - cy, ox - cx)
        # the crossing points, seen from each centre
        a = math.acos((R * R + d * d - r * r) / (2 * R * d))
        b = math.acos((r * r + d * d - R * R) / (2 * r * d))
        cr.new_path()
        cr.arc(cx, cy, R, base + a, base - a + 2 * math.pi)
        cr.arc_negative(ox, oy, r, base + math.pi + b, base + math.pi - b)
        cr.close_path()
        cr.set_source(S.vgradient(cy - R, cy + R, S.SKY_LIGHT, S.LILAC))
        cr.fill_preserve()
        cr.set_line_width(3.5)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.stroke()
        S.star_path(cr, cx + 14, cy - 4, 11, 4.5, round_tips=1.5)
        _fill_stroke(cr, S.YELLOW, S.PLUM, 2)
    # a highlight glint
    cr.arc(cx - 10, cy - 12, 4.5, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.9)
    cr.fill()
    S.save_png(S.to_image(surf), f"stick{n}.png")


# --------------------------------------------------------------------------- crowns
# 131 x 101 centred at (386.5, 790.04): y 739.5..840.5; the band's bottom at 742 sinks into
# her hair (top 752), the tips reach 815.


def crown(n):
    surf, cr = _part(131, 101, 386.5, 790.04)
    cx = FACE[0]
    base, band = _y(742), _y(756)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    if n == 3:
        # a flower crown: a ring of leaves and bright flowers
        _ellipse(cr, cx, _y(752), 58, 10)
        _fill_stroke(cr, S.MINT, S.MINT_DARK, 2.5)
        cols = [S.PINK, S.YELLOW, S.SKY, S.HOT_PINK, S.LILAC]
        for k, dx in enumerate((-44, -22, 0, 22, 44)):
            fyc = _y(760 + (8 if dx == 0 else (4 if abs(dx) == 22 else 0)))
            for p in range(5):
                a = -math.pi / 2 + p * 2 * math.pi / 5
                cr.arc(cx + dx + math.cos(a) * 8, fyc + math.sin(a) * 8, 7, 0, 2 * math.pi)
                cr.set_source_rgb(*S.rgb(cols[k]))
                cr.fill()
            cr.arc(cx + dx, fyc, 5, 0, 2 * math.pi)
            cr.set_source_rgb(*S.rgb(S.WHITE if k != 1 else S.ORANGE))
            cr.fill()
        S.save_png(S.to_image(surf), "crown3.png")
        return
    top = {1: _y(815), 2: _y(808)}[n]
    if n == 1:
        # a golden crown with three points, each with a ball, and jewels on the band
        cr.move_to(cx - 50, base)
        cr.line_to(cx - 56, top + 18)
        cr.line_to(cx - 28, band - 16)
        cr.line_to(cx, top)
        cr.line_to(cx + 28, band - 16)
        cr.line_to(cx + 56, top + 18)
        cr.line_to(cx + 50, base)
        cr.close_path()
        _fill_stroke(cr, S.vgradient(top, base, S.YELLOW_LIGHT, S.ORANGE), S.PLUM, 3)
        for x, y in ((cx - 56, top + 18), (cx, top), (cx + 56, top + 18)):
            cr.arc(x, y, 5.5, 0, 2 * math.pi)
            _fill_stroke(cr, S.YELLOW_LIGHT, S.PLUM, 2)
        jewels = ((cx - 30, S.SKY), (cx, S.HOT_PINK), (cx + 30, S.MINT))
    else:
        # a pink-and-silver tiara: a low arch with a big heart in the middle
        cr.move_to(cx - 54, base)
        cr.curve_to(cx - 50, band - 24, cx - 20, top + 10, cx, top + 4)
        cr.curve_to(cx + 20, top + 10, cx + 50, band - 24, cx + 54, base)
        cr.close_path()
        _fill_stroke(cr, S.vgradient(top, base, S.WHITE, S.LILAC_LIGHT), S.LILAC_DARK, 3)
        S.heart_path(cr, cx, top + 24, 30)
        _fill_stroke(cr, S.HOT_PINK, S.ROSE, 2.5)
        jewels = ((cx - 34, S.PINK), (cx + 34, S.PINK))
    for x, col in jewels:
        cr.arc(x, (base + band) / 2 - 4, 6, 0, 2 * math.pi)
        _fill_stroke(cr, col, S.PLUM, 2)
        cr.arc(x - 2, (base + band) / 2 - 6, 1.8, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, 0.9)
        cr.fill()
    S.save_png(S.to_image(surf), f"crown{n}.png")


# --------------------------------------------------------------------------- cheers
# "Happy1..3.mp3": the dress-up cheers with 1 for a dress, 2 for a wand, 3 for a crown; find
# the gift picks one at random after a right guess, so each must fit both.

CHEERS = ["Yay!", "Wonderful!", "Hooray!"]


def generate(ctx):
    body()
    eyes()
    for i in range(1, 8):
        mouth(i)
    for n in range(4):
        dress(n)
    for n in range(1, 4):
        wand(n)
        crown(n)
    for i, text in enumerate(CHEERS, start=1):
        S.voice(text, f"Happy{i}.mp3")
