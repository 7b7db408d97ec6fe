"""Find the gift: the screen behind the princess "Find_giftscreen.png", the table in front of her
"Find_gifttable.png", the cup and its shadow, the ten gifts "Find_gift_object_1..10.png", and
the sounds of the cups and of the princess's kind "oops".

Sizes (design units, y up). The cups stand at (230 + 150 k, 370): a cup is 124 wide, so a tap
lands on one cup only, and 130 high (y 305..435). A guess lifts a cup by 100: the gift, drawn
on a canvas of the cup's size standing on its bottom edge and at most 86 high (305..391), is
then wholly uncovered (the cup's rim is at 405), and while the cup is down its body hides the
gift wholly (the gift stays inside the cup's outline at every height). The shadow is drawn on
the cup's canvas too (the game puts it at the cup's centre), an ellipse round the cup's foot.
The table has the screen's size and place (449 x 571 at (382.5, 540.95)) and is transparent
above its top edge at y 455: above the cups' rims (435) and below the princess's hands (497)
and waist (505), so she stands behind it with her arms and wand in view.
"""

import math

import cairo
from PIL import Image

import style as S

CUP_W, CUP_H = 124, 130
GIFT_MAX_H = 86
TABLE_TOP = 455.0                      # design y of the table's edge
SCREEN_TOP = 540.95 + S.SCREEN_H / 2   # 826.45

GIFTS = ["wrapped-gift", "teddy-bear", "crown", "gem-stone", "lollipop", "cupcake", "doughnut",
         "yo-yo", "duck", "ribbon"]


def screen():
    """A little theatre: a lilac wall with a garland of hearts and soft curtains at the sides."""
    img = S.phone_screen(S.LILAC_LIGHT, S.PINK_LIGHT, "hearts", pattern_color=S.WHITE,
                         pattern_alpha=0.35, seed="Find_giftscreen.png")
    w, h = img.size
    surf, cr = S.canvas(w, h)
    S.rounded_rect(cr, 0, 0, w, h, S.SCREEN_RADIUS)
    cr.clip()
    for side in (-1, 1):
        x0 = 0 if side < 0 else w
        cr.move_to(x0, 0)
        cr.line_to(x0 - side * 70, 0)
        cr.curve_to(x0 - side * 60, h * 0.3, x0 - side * 10, h * 0.45, x0 - side * 34, h * 0.62)
        cr.line_to(x0, h * 0.62)
        cr.close_path()
        cr.set_source(S.vgradient(0, h * 0.62, S.HOT_PINK, S.ROSE))
        cr.fill()
        for k in range(3):
            cr.move_to(x0 - side * (18 + 16 * k), 8)
            cr.curve_to(x0 - side * (22 + 16 * k), h * 0.25, x0 - side * (12 + 10 * k), h * 0.45,
                        x0 - side * (8 + 6 * k), h * 0.58)
            cr.set_line_width(3)
            cr.set_source_rgba(1, 1, 1, 0.25)
            cr.stroke()
    # a garland of little hearts across the top
    cr.set_line_width(2)
    cr.set_source_rgba(*S.rgb(S.PLUM, 0.5))
    cr.move_to(60, 26)
    cr.curve_to(150, 70, w - 150, 70, w - 60, 26)
    cr.stroke()
    for k in range(9):
        t = (k + 0.5) / 9
        x = 60 + (w - 120) * t
        y = 26 + 44 * 4 * t * (1 - t) * 0.75 + 8
        S.heart_path(cr, x, y, 16)
        cr.set_source_rgb(*S.rgb(S.CONFETTI[k % len(S.CONFETTI)]))
        cr.fill()
    img.alpha_composite(S.to_image(surf))
    S.save_png(img, "Find_giftscreen.png")


def table():
    w, h = S.SCREEN_W, S.SCREEN_H
    top = SCREEN_TOP - TABLE_TOP   # pixels from the screen's top
    surf, cr = S.canvas(w, h)
    S.rounded_rect(cr, 0, 0, w, h, S.SCREEN_RADIUS)
    cr.clip()
    # the table top, seen a little from above, and its cloth hanging down the front
    cr.rectangle(0, top, w, h - top)
    cr.set_source(S.vgradient(top, h, S.mix(S.PINK, S.WHITE, 0.45), S.PINK))
    cr.fill()
    cr.rectangle(0, top, w, 26)
    cr.set_source(S.vgradient(top, top + 26, S.WHITE, S.PINK_LIGHT))
    cr.fill()
    # polka dots on the cloth
    r = S.rng("Find_gifttable.png")
    for j, y in enumerate(range(int(top) + 48, h, 34)):
        for x in range(14 + (17 if j % 2 else 0), w, 34):
            cr.arc(x + r.uniform(-1, 1), y, 5, 0, 2 * math.pi)
            cr.set_source_rgba(1, 1, 1, 0.55)
            cr.fill()
    # a lace edge where the top turns down
    cr.set_source_rgb(1, 1, 1)
    n = 16
    for k in range(n + 1):
        cr.arc(k * w / n, top + 26, w / n / 2, 0, math.pi)
        cr.fill()
    cr.move_to(0, top)
    cr.line_to(w, top)
    cr.set_line_width(3)
    cr.set_source_rgba(*S.rgb(S.ROSE, 0.6))
    cr.stroke()
    S.save_png(S.to_image(surf), "Find_gifttable.png")


def _cup_path(cr):
    # upside down: the rim at the bottom (wide), the rounded foot at the top (narrower)
    cr.move_to(4, CUP_H - 8)
    cr.curve_to(10, 70, 16, 30, 24, 16)
    cr.curve_to(30, 4, CUP_W - 30, 4, CUP_W - 24, 16)
    cr.curve_to(CUP_W - 16, 30, CUP_W - 10, 70, CUP_W - 4, CUP_H - 8)
    # the rim bows down a little, its outline clear of the picture's foot
    cr.curve_to(CUP_W - 30, CUP_H - 4, 30, CUP_H - 4, 4, CUP_H - 8)
    cr.close_path()


def cup():
    surf, cr = S.canvas(CUP_W, CUP_H)
    _cup_path(cr)
    g = cairo.LinearGradient(0, 0, CUP_W, 0)
    g.add_color_stop_rgb(0, *S.rgb(S.LILAC_DARK))
    g.add_color_stop_rgb(0.35, *S.rgb(S.mix(S.LILAC, S.WHITE, 0.35)))
    g.add_color_stop_rgb(1, *S.rgb(S.LILAC_DARK))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    # a gold band near the rim, stars on the body, a shine
    cr.save()
    _cup_path(cr)
    cr.clip()
    cr.rectangle(0, CUP_H - 34, CUP_W, 12)
    cr.set_source(S.vgradient(CUP_H - 34, CUP_H - 22, S.YELLOW_LIGHT, S.ORANGE))
    cr.fill()
    for x, y, s in ((44, 52, 11), (80, 70, 9), (58, 86, 7)):
        S.star_path(cr, x, y, s, s * 0.45, round_tips=1)
        cr.set_source_rgba(1, 1, 1, 0.85)
        cr.fill()
    cr.move_to(30, 26)
    cr.curve_to(24, 50, 22, 80, 20, 100)
    cr.set_line_width(7)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgba(1, 1, 1, 0.45)
    cr.stroke()
    cr.restore()
    S.save_png(S.to_image(surf), "Find_giftCup.png")
    # its shadow: an ellipse round the foot, a little wider than the rim
    surf, cr = S.canvas(CUP_W, CUP_H)
    cr.save()
    cr.translate(CUP_W / 2, CUP_H - 7)
    cr.scale(CUP_W / 2 - 1, 7)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    g = cairo.RadialGradient(CUP_W / 2, CUP_H - 7, 4, CUP_W / 2, CUP_H - 7, CUP_W / 2)
    g.add_color_stop_rgba(0, *S.rgb(S.SHADOW, 0.45))
    g.add_color_stop_rgba(1, *S.rgb(S.SHADOW, 0.0))
    cr.set_source(g)
    cr.fill()
    S.save_png(S.to_image(surf), "Find_giftCupShadow.png")


def gift(i, name):
    """On the cup's canvas, standing on its bottom edge, narrower than the cup at each height."""
    img = Image.new("RGBA", (CUP_W, CUP_H), (0, 0, 0, 0))
    thing = S.trim(S.emoji(name, 84, GIFT_MAX_H - 4))
    thing = S.outline(thing, 2, S.WHITE)
    img.alpha_composite(thing, ((CUP_W - thing.width) // 2, CUP_H - 4 - thing.height))
    S.save_png(img, f"Find_gift_object_{i}.png")


def sounds():
    # the cup lifts: a soft rising chime, 1.1 s (the game's cue cuts it at 0.9 or 1.0 s)
    S.effect("glass_Up.mp3", "fade", "q", "0.01", "1.1", "0.5", "reverb", "30", "gain", "-3",
             duration=1.1, synth=["sine", "520-1040", "sine", "780-1560"])
    # the cups slide: a soft swish that loops without a seam: 1.0 s of filtered noise whose
    # loudness swells twice a second (the swell's period divides the length), no fades
    S.effect("Glass_move.mp3", "bandpass", "900", "1.4q", "tremolo", "2", "60", "gain", "-6",
             duration=1.0, synth=["pinknoise"], normalize_db=-6.0)
    for i, text in enumerate(("Oops! Try again!", "Let's look again!", "Oh! Try again!"), start=1):
        S.voice(text, f"Girl_Wrong_{i}.mp3")


def generate(ctx):
    screen()
    table()
    cup()
    for i, name in enumerate(GIFTS, start=1):
        gift(i, name)
    sounds()
