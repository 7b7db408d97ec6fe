"""The game's one princess, the cartoon the toy phone, the rhymes, the title screen, the chat's
avatar and the rhyme pictures all show (the dress-up's layered princess is drawn in the same
style by the group `princess`). Drawn with cairo at any scale from one set of coordinates.

"""

import math

import cairo

import style as S

# She stands at (542, 236.5) with her anchor at (0.5, 0.2) and scale 0.58: a 300 x 440 canvas
# shows as 174 x 255 from y 185 to 440 at the phone's lower right. Her mouth frames and her
# closed eyes are drawn on canvases of exactly her size, since the game centres them on her:
# every feature sits at the same pixel in every layer.
PRINCESS_W, PRINCESS_H = 300, 440
FACE_C = (150, 158)
FACE_R = 68
EYES = [(123, 156), (177, 156)]
MOUTH_C = (150, 192)
SKIN = (255, 222, 200)
HAIR = (250, 196, 72)
HAIR_DARK = (214, 150, 40)


def _ellipse(cr, cx, cy, rx, ry):
    cr.save()
    cr.translate(cx, cy)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def _canvas(scale):
    """Her canvas at `scale`, its context drawing in her own 300 x 440 coordinates."""
    surf, cr = S.canvas(int(round(PRINCESS_W * scale)), int(round(PRINCESS_H * scale)))
    cr.scale(scale, scale)
    return surf, cr


def picture(scale=1.0):
    """The singing princess: big round face, golden hair, a crown and a pink gown, hands held
    together as she sings. No mouth (the mouth frames lie on top) and open eyes (the closed
    eyes lie on top while she blinks)."""
    w, h = PRINCESS_W, PRINCESS_H
    surf, cr = _canvas(scale)
    fx, fy = FACE_C
    cr.set_line_width(4)
    plum = S.rgb(S.PLUM)
    # hair behind: long and wavy, widening to the shoulders and ending in curls
    cr.move_to(fx - 76, fy - 20)
    cr.curve_to(fx - 104, fy + 40, fx - 112, fy + 100, fx - 100, fy + 140)
    for i in range(4):
        x = fx - 100 + i * 24
        cr.curve_to(x + 2, fy + 160, x + 22, fy + 160, x + 24, fy + 140)
    cr.line_to(fx + 4, fy + 120)
    for i in range(4):
        x = fx + 4 + i * 24
        cr.curve_to(x + 2, fy + 160, x + 22, fy + 160, x + 24, fy + 140)
    cr.curve_to(fx + 112, fy + 100, fx + 104, fy + 40, fx + 76, fy - 20)
    cr.close_path()
    cr.set_source(S.vgradient(fy - 20, fy + 160, HAIR, HAIR_DARK))
    cr.fill()
    # the top of her hair, behind the face
    cr.arc(fx, fy - 6, FACE_R + 10, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(HAIR))
    cr.fill()
    # gown: a bell of pink with a white hem and a sash
    top = fy + FACE_R + 6
    cr.move_to(fx - 34, top)
    cr.curve_to(fx - 60, top + 80, fx - 120, h - 60, fx - 128, h - 14)
    cr.curve_to(fx - 60, h - 2, fx + 60, h - 2, fx + 128, h - 14)
    cr.curve_to(fx + 120, h - 60, fx + 60, top + 80, fx + 34, top)
    cr.close_path()
    g = cairo.LinearGradient(fx - 128, 0, fx + 128, 0)
    g.add_color_stop_rgb(0, *S.rgb(S.HOT_PINK))
    g.add_color_stop_rgb(0.45, *S.rgb(S.mix(S.PINK, S.WHITE, 0.25)))
    g.add_color_stop_rgb(1, *S.rgb(S.HOT_PINK))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*plum)
    cr.stroke()
    # hem ruffle
    for i in range(9):
        x = fx - 112 + i * 28
        cr.arc(x, h - 16, 14, 0, math.pi)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    # sash and bodice hearts
    cr.rectangle(fx - 44, top + 58, 88, 16)
    cr.set_source_rgb(*S.rgb(S.LILAC))
    cr.fill()
    S.heart_path(cr, fx, top + 66, 26)
    cr.set_source_rgb(*S.rgb(S.YELLOW))
    cr.fill()
    # sleeves and hands held together in front
    for s in (-1, 1):
        _ellipse(cr, fx + s * 44, top + 22, 22, 18)
        cr.set_source_rgb(*S.rgb(S.PINK_LIGHT))
        cr.fill_preserve()
        cr.set_source_rgb(*plum)
        cr.stroke()
        cr.move_to(fx + s * 50, top + 36)
        cr.curve_to(fx + s * 48, top + 62, fx + s * 30, top + 76, fx + s * 10, top + 80)
        cr.set_line_width(18)
        cr.set_source_rgb(*S.rgb(SKIN))
        cr.stroke()
        cr.set_line_width(4)
    _ellipse(cr, fx, top + 80, 18, 14)
    cr.set_source_rgb(*S.rgb(SKIN))
    cr.fill()
    # neck and face
    cr.rectangle(fx - 14, fy + FACE_R - 16, 28, 26)
    cr.set_source_rgb(*S.rgb(SKIN))
    cr.fill()
    cr.arc(fx, fy, FACE_R, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(SKIN))
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.mix(SKIN, S.PLUM, 0.35)))
    cr.stroke()
    # fringe
    cr.move_to(fx - FACE_R - 4, fy + 4)
    cr.curve_to(fx - FACE_R - 6, fy - 96, fx + FACE_R + 6, fy - 96, fx + FACE_R + 4, fy + 4)
    cr.curve_to(fx + 50, fy - 30, fx + 10, fy - 40, fx - 6, fy - 52)
    cr.curve_to(fx - 20, fy - 30, fx - 50, fy - 24, fx - FACE_R - 4, fy + 4)
    cr.close_path()
    cr.set_source(S.vgradient(fy - 90, fy, HAIR, HAIR_DARK))
    cr.fill()
    # crown
    cy0 = fy - FACE_R - 4
    cr.move_to(fx - 40, cy0 + 14)
    cr.line_to(fx - 46, cy0 - 26)
    cr.line_to(fx - 22, cy0 - 6)
    cr.line_to(fx, cy0 - 36)
    cr.line_to(fx + 22, cy0 - 6)
    cr.line_to(fx + 46, cy0 - 26)
    cr.line_to(fx + 40, cy0 + 14)
    cr.close_path()
    cr.set_source(S.vgradient(cy0 - 36, cy0 + 14, S.YELLOW_LIGHT, S.ORANGE))
    cr.fill_preserve()
    cr.set_source_rgb(*plum)
    cr.set_line_width(3)
    cr.stroke()
    for x, y, col in ((fx, cy0 - 2, S.HOT_PINK), (fx - 30, cy0 + 4, S.SKY), (fx + 30, cy0 + 4, S.MINT)):
        cr.arc(x, y, 6, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(col))
        cr.fill()
    # cheeks
    for ex, _ in EYES:
        cr.arc(ex + (-8 if ex < fx else 8), fy + 26, 12, 0, 2 * math.pi)
        cr.set_source_rgba(*S.rgb(S.PINK, 0.55))
        cr.fill()
    # open eyes: big, dark, with two highlights and lashes
    for ex, ey in EYES:
        _ellipse(cr, ex, ey, 11, 14)
        cr.set_source_rgb(*S.rgb(S.PLUM_DARK))
        cr.fill()
        cr.arc(ex + 3, ey - 5, 4, 0, 2 * math.pi)
        cr.set_source_rgb(1, 1, 1)
        cr.fill()
        cr.arc(ex - 4, ey + 5, 2, 0, 2 * math.pi)
        cr.fill()
        s = -1 if ex < fx else 1
        cr.move_to(ex + s * 9, ey - 10)
        cr.line_to(ex + s * 17, ey - 16)
        cr.set_line_width(3)
        cr.set_source_rgb(*S.rgb(S.PLUM_DARK))
        cr.stroke()
    # a few music notes floating beside her: she is singing
    return S.to_image(surf)


def closed_eyes(scale=1.0):
    """Her closed eyes on a canvas of her size: skin over the open eyes, and two happy arcs."""
    surf, cr = _canvas(scale)
    for ex, ey in EYES:
        _ellipse(cr, ex, ey, 15, 18)
        cr.set_source_rgb(*S.rgb(SKIN))
        cr.fill()
        cr.move_to(ex - 12, ey)
        cr.curve_to(ex - 6, ey + 8, ex + 6, ey + 8, ex + 12, ey)
        cr.set_line_width(4)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_source_rgb(*S.rgb(S.PLUM_DARK))
        cr.stroke()
        s = -1 if ex < FACE_C[0] else 1
        cr.move_to(ex + s * 11, ey + 1)
        cr.line_to(ex + s * 17, ey - 4)
        cr.set_line_width(3)
        cr.stroke()
    return S.to_image(surf)


def mouth_frame(i, scale=1.0):
    """Mouth frame i (1..4) on a canvas of her size: a smile, then open a little, wide, and a
    round "oo", so that the loop looks like singing."""
    surf, cr = _canvas(scale)
    mx, my = MOUTH_C
    dark, red, tongue = S.rgb(S.PLUM), S.rgb(S.ROSE), S.rgb(S.PINK)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    if i == 1:
        cr.move_to(mx - 14, my - 3)
        cr.curve_to(mx - 6, my + 7, mx + 6, my + 7, mx + 14, my - 3)
        cr.set_line_width(4)
        cr.set_source_rgb(*dark)
        cr.stroke()
        return S.to_image(surf)
    rx, ry = {2: (10, 7), 3: (13, 13), 4: (8, 10)}[i]
    _ellipse(cr, mx, my + 2, rx, ry)
    cr.set_source_rgb(*red)
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*dark)
    cr.stroke()
    _ellipse(cr, mx, my + 2 + ry * 0.45, rx * 0.6, ry * 0.4)
    cr.set_source_rgb(*tongue)
    cr.fill()
    return S.to_image(surf)




def portrait(scale=1.0, asleep=False):
    """All of her at once, smiling (or asleep), as one picture."""
    img = picture(scale)
    if asleep:
        img.alpha_composite(closed_eyes(scale))
    img.alpha_composite(mouth_frame(1, scale))
    return img


def head(size, asleep=False):
    """Her head, crown and hair, as a round portrait `size` across (the face, not the gown):
    the picture inside a circle round her face, clear outside it, so no edge is cut straight."""
    from PIL import ImageChops
    scale = size / 190
    whole = portrait(scale, asleep)
    fx, fy = FACE_C
    box = tuple(int(round(v * scale)) for v in (fx - 95, fy - 112, fx + 95, fy + 78))
    crop = whole.crop(box)
    surf, cr = S.canvas(crop.width, crop.height)
    cr.arc(crop.width / 2, crop.height / 2, crop.width / 2 - 1, 0, 2 * math.pi)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    crop.putalpha(ImageChops.multiply(crop.getchannel("A"), S.to_image(surf).getchannel("A")))
    return crop
