"""Pictures, voices, songs and sparkles of the four browsing boards: the alphabet board, the
number board, the times tables and the rhymes. Also every spoken letter name and number name
of the game (the quiz screens reuse them)."""

import math

import cairo
from PIL import Image

import princess_cartoon as P
import style as S

# --------------------------------------------------------------------------- letters
# The board's word (font size 70, anchored at 10 % of its height) stands at y 755, so it starts
# at about y 745; the strip of tiles ends at y 345. The picture stands at y 610 (570 before the
# first press), so 260 px keeps it clear of the word (610 + 130 = 740) and of the strip
# (570 - 130 = 440). The screen is 449 wide, so 260 leaves a margin on both sides.
LETTER_PICTURE = 260

# (word shown, word spoken, picture) for A..Z. A picture is an emoji by file stem, or a
# function that draws it.
LETTERS = [
    ("Apple", "Apple", "red-apple"),
    ("Bat", "Bat", "bat"),
    ("Crab", "Crab", "crab"),
    ("Drum", "Drum", "drum"),
    ("Elephant", "Elephant", "elephant"),
    ("Frog", "Frog", "frog"),
    ("Giraffe", "Giraffe", "giraffe"),
    ("Horse", "Horse", "horse"),
    ("Iron", "Iron", "iron"),             # no emoji: drawn below
    ("Jelly", "Jelly", "jelly"),          # drawn below: a wobbly red jelly on a plate
    ("Koala", "Koala", "koala"),
    ("Lamp", "Lamp", "lamp"),             # drawn below: a table lamp (the oil lamp emoji reads as a pot)
    ("Mouse", "Mouse", "mouse"),
    ("Nut", "Nut", "chestnut"),
    ("Octopus", "Octopus", "octopus"),
    ("Panda", "Panda", "panda"),
    ("Quail", "Quail", "quail"),          # drawn below: a round, speckled little bird
    ("Rocket", "Rocket", "rocket"),
    ("Sun", "Sun", "sun-with-face"),
    ("Turtle", "Turtle", "turtle"),
    ("Ufo", "U F O", "flying-saucer"),
    ("Vase", "Vase", "amphora"),
    ("Whale", "Whale", "spouting-whale"),
    ("Xray_fish", "X-ray fish", "tropical-fish"),
    ("Yacht", "Yacht", "sailboat"),
    ("Zebra", "Zebra", "zebra"),
]

# The tile: tiles stand 110 apart in a strip 150 high, so a 100 x 100 tile leaves a 10 unit gap
# and a little air above and below. Cream with a pink rim: the letter (182, 43, 130) reads on it,
# and the grey tint of the current tile (166, 166, 166) shows clearly on so light a colour.
TILE = 100

# --------------------------------------------------------------------------- digits
# Digit picture A has its anchor at (0.5, 0.2) at (384, 420) and rests at scale 0.9: a picture
# H high spans 420 - 0.18 H .. 420 + 0.72 H, which must stay above the strip (345) and below the
# word (745): H <= 416, so 400. For ten the two digits stand at x 254 and 484 at scale 0.8;
# a picture W wide covers 254 +- 0.4 W, which must stay on the screen (x >= 158) and not touch
# the other digit (230 apart): W <= 240.
DIGIT_W, DIGIT_H = 240, 400
DIGIT_COLOURS = [S.SKY, S.PINK, S.LILAC, S.MINT, S.YELLOW, S.ORANGE, S.HOT_PINK, S.SKY,
                 S.LILAC, S.MINT]
NUMBER_WORDS = ["One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"]



def letter_picture(kind):
    if kind == "iron":
        return iron_picture(LETTER_PICTURE - 20)
    if kind == "quail":
        return quail_picture(LETTER_PICTURE - 20)
    if kind == "lamp":
        return lamp_picture(LETTER_PICTURE - 20)
    if kind == "jelly":
        return jelly_picture(LETTER_PICTURE - 20)
    return S.emoji(kind, LETTER_PICTURE - 20)


def sticker(img, size):
    """The picture with a white sticker edge, centred on a transparent size x size canvas."""
    img = S.outline(S.trim(img), 6, S.WHITE)
    img = S.fit(img, size - 4, size - 4)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    S.paste_center(out, img, size / 2, size / 2)
    return out


def iron_picture(size):
    """A clothes iron, side on: a rounded body coming to a point at the front, a handle on top,
    a shiny sole plate, and a little puff of steam."""
    surf, cr = S.canvas(size, size)
    k = size / 240.0
    cr.scale(k, k)
    # steam
    cr.set_line_width(7)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgba(*S.rgb(S.SKY, 0.8))
    for x in (60, 88, 116):
        cr.move_to(x, 70)
        cr.curve_to(x - 12, 55, x + 12, 45, x, 28)
        cr.stroke()
    # sole plate: silver, flat bottom, pointed front on the left
    cr.move_to(20, 190)
    cr.curve_to(40, 150, 80, 132, 130, 130)
    cr.line_to(222, 130)
    cr.line_to(222, 190)
    cr.close_path()
    g = cairo.LinearGradient(0, 130, 0, 190)
    g.add_color_stop_rgb(0, 0.93, 0.94, 0.97)
    g.add_color_stop_rgb(1, 0.62, 0.66, 0.74)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(5)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    # body
    cr.move_to(34, 160)
    cr.curve_to(60, 112, 110, 92, 170, 92)
    cr.line_to(214, 92)
    cr.curve_to(222, 92, 224, 100, 224, 108)
    cr.line_to(224, 160)
    cr.close_path()
    g = cairo.LinearGradient(0, 92, 0, 160)
    g.add_color_stop_rgb(0, *S.rgb(S.mix(S.HOT_PINK, S.WHITE, 0.35)))
    g.add_color_stop_rgb(1, *S.rgb(S.HOT_PINK))
    _fill_outlined(cr, g)
    # handle
    cr.move_to(110, 96)
    cr.curve_to(112, 52, 130, 46, 160, 46)
    cr.line_to(206, 46)
    cr.curve_to(218, 46, 220, 56, 214, 96)
    cr.line_to(196, 96)
    cr.curve_to(198, 70, 196, 66, 186, 66)
    cr.line_to(160, 66)
    cr.curve_to(140, 66, 132, 74, 130, 96)
    cr.close_path()
    _fill_outlined(cr, S.LILAC)
    # dial and gloss
    cr.arc(176, 128, 12, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(S.YELLOW))
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    cr.move_to(70, 140)
    cr.curve_to(90, 115, 120, 104, 160, 104)
    cr.set_line_width(6)
    cr.set_source_rgba(1, 1, 1, 0.6)
    cr.stroke()
    return S.to_image(surf)


def lamp_picture(size):
    """A table lamp, switched on: a wide pink shade over a warm bulb glow, a slim stem and a
    round base, the way a child's bedside lamp looks."""
    surf, cr = S.canvas(size, size)
    k = size / 240.0
    cr.scale(k, k)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    # the glow under the shade
    g = cairo.RadialGradient(120, 112, 10, 120, 112, 92)
    g.add_color_stop_rgba(0, *S.rgb(S.YELLOW_LIGHT), 0.95)
    g.add_color_stop_rgba(1, *S.rgb(S.YELLOW_LIGHT), 0.0)
    cr.set_source(g)
    cr.arc(120, 112, 92, 0, 2 * math.pi)
    cr.fill()
    # stem and base
    cr.set_line_width(5)
    S.rounded_rect(cr, 110, 110, 20, 86, 8)
    _fill_outlined(cr, S.LILAC)
    _ellipse(cr, 120, 204, 62, 18)
    g = cairo.LinearGradient(0, 186, 0, 222)
    g.add_color_stop_rgb(0, *S.rgb(S.mix(S.LILAC, S.WHITE, 0.4)))
    g.add_color_stop_rgb(1, *S.rgb(S.LILAC_DARK))
    _fill_outlined(cr, g)
    # the bulb peeping out under the shade
    cr.arc(120, 112, 18, 0, math.pi)
    _fill_outlined(cr, S.YELLOW)
    # the shade: narrow at the top, wide at the bottom, gently curved rims
    cr.move_to(78, 26)
    cr.curve_to(100, 20, 140, 20, 162, 26)
    cr.line_to(206, 108)
    cr.curve_to(160, 122, 80, 122, 34, 108)
    cr.close_path()
    g = cairo.LinearGradient(34, 0, 206, 0)
    g.add_color_stop_rgb(0, *S.rgb(S.HOT_PINK))
    g.add_color_stop_rgb(0.45, *S.rgb(S.mix(S.PINK, S.WHITE, 0.35)))
    g.add_color_stop_rgb(1, *S.rgb(S.HOT_PINK))
    _fill_outlined(cr, g)
    # a band of dots round the shade's hem
    cr.set_source_rgb(*S.rgb(S.WHITE))
    for i in range(7):
        x = 58 + 21 * i
        cr.arc(x, 100, 5, 0, 2 * math.pi)
        cr.fill()
    # the switch cord
    cr.set_line_width(3)
    cr.move_to(150, 115)
    cr.line_to(150, 150)
    cr.stroke()
    cr.arc(150, 155, 6, 0, 2 * math.pi)
    _fill_outlined(cr, S.YELLOW)
    return S.to_image(surf)


def jelly_picture(size):
    """A jelly turned out of its mould: a shiny, see-through red dome in four fluted lobes, a
    cherry on top, standing on a plate (the custard emoji read as a flan)."""
    surf, cr = S.canvas(size, size)
    k = size / 240.0
    cr.scale(k, k)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(5)
    # the plate
    _ellipse(cr, 120, 200, 104, 22)
    _fill_outlined(cr, S.WHITE)
    _ellipse(cr, 120, 198, 78, 13)
    cr.set_source_rgb(*S.rgb(S.SKY_LIGHT))
    cr.fill()
    # the jelly: wide at the foot, four rounded lobes narrowing to a flat top
    cr.move_to(34, 196)
    cr.curve_to(30, 150, 56, 96, 70, 64)
    cr.curve_to(90, 50, 150, 50, 170, 64)
    cr.curve_to(184, 96, 210, 150, 206, 196)
    cr.curve_to(150, 210, 90, 210, 34, 196)
    cr.close_path()
    g = cairo.LinearGradient(34, 0, 206, 0)
    g.add_color_stop_rgb(0, 0.80, 0.10, 0.22)
    g.add_color_stop_rgb(0.4, 0.98, 0.34, 0.42)
    g.add_color_stop_rgb(1, 0.78, 0.08, 0.20)
    _fill_outlined(cr, g)
    # the flutes between the lobes
    cr.set_line_width(4)
    cr.set_source_rgba(0.55, 0.02, 0.14, 0.7)
    for (x_top, x_foot) in ((94, 78), (120, 120), (146, 162)):
        cr.move_to(x_top, 58)
        cr.curve_to(x_top, 110, x_foot, 150, x_foot, 203)
        cr.stroke()
    # shine
    cr.set_line_width(9)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgba(1, 1, 1, 0.7)
    cr.move_to(62, 170)
    cr.curve_to(60, 140, 70, 110, 82, 84)
    cr.stroke()
    cr.arc(90, 72, 4, 0, 2 * math.pi)
    cr.fill()
    # a cherry on top
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(S.MINT_DARK))
    cr.move_to(122, 38)
    cr.curve_to(126, 24, 136, 14, 148, 10)
    cr.stroke()
    cr.arc(120, 44, 14, 0, 2 * math.pi)
    cr.set_source_rgb(0.86, 0.06, 0.20)
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    cr.arc(115, 39, 4, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.8)
    cr.fill()
    return S.to_image(surf)


def quail_picture(size):
    """A quail: a plump brown bird with a speckled breast and the little curled plume on its
    head that tells it apart from other birds."""
    surf, cr = S.canvas(size, size)
    k = size / 240.0
    cr.scale(k, k)
    brown, light, dark = (176, 118, 70), (226, 186, 140), (110, 66, 36)
    cr.set_line_width(5)
    # legs
    cr.set_source_rgb(*S.rgb(S.ORANGE))
    for x in (100, 140):
        cr.move_to(x, 185)
        cr.line_to(x - 4, 222)
        cr.stroke()
        cr.move_to(x - 18, 224)
        cr.line_to(x + 12, 224)
        cr.stroke()
    # body
    cr.save()
    cr.translate(120, 150)
    cr.scale(88, 62)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgb(*S.rgb(brown))
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(dark))
    cr.stroke()
    # tail
    cr.move_to(205, 140)
    cr.line_to(232, 118)
    cr.line_to(226, 150)
    cr.close_path()
    cr.set_source_rgb(*S.rgb(dark))
    cr.fill()
    # breast
    cr.save()
    cr.translate(92, 160)
    cr.scale(50, 40)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgb(*S.rgb(light))
    cr.fill()
    r = S.rng("quail")
    cr.set_source_rgb(*S.rgb(dark))
    for _ in range(14):
        x, y = 70 + r.uniform(0, 50), 140 + r.uniform(0, 40)
        cr.arc(x, y, 3, 0, 2 * math.pi)
        cr.fill()
    # wing
    cr.save()
    cr.translate(150, 145)
    cr.rotate(-0.25)
    cr.scale(46, 26)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgb(*S.rgb(S.mix(brown, dark, 0.4)))
    cr.fill()
    # head
    cr.arc(70, 95, 38, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(brown))
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(dark))
    cr.stroke()
    # plume: the quail's curled feather
    cr.move_to(72, 58)
    cr.curve_to(70, 30, 88, 18, 100, 26)
    cr.curve_to(90, 26, 82, 36, 80, 58)
    cr.close_path()
    cr.set_source_rgb(*S.rgb(dark))
    cr.fill()
    # face stripe, eye, beak
    cr.move_to(44, 84)
    cr.curve_to(60, 78, 80, 78, 98, 86)
    cr.set_line_width(5)
    cr.set_source_rgb(1, 1, 1)
    cr.stroke()
    cr.arc(60, 96, 7, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(S.PLUM_DARK))
    cr.fill()
    cr.arc(58, 94, 2.5, 0, 2 * math.pi)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    cr.move_to(34, 98)
    cr.line_to(16, 106)
    cr.line_to(36, 112)
    cr.close_path()
    cr.set_source_rgb(*S.rgb(S.ORANGE))
    cr.fill()
    return S.to_image(surf)


def letter_tile():
    img = S.rounded_panel(TILE, TILE, fill=S.CREAM, border=S.PINK, border_width=6)
    S.save_png(img, "Empty_Letter.png")


def digit_font_size():
    """One size for all ten digits (the largest at which the widest still fits), so that the
    "1" and the "0" of ten stand equally tall side by side."""
    size = 420
    while size > 40:
        if all(S.text_image(str(d), S.FONT_CHUNKY, size, outline=S.PLUM, outline_width=6).width
               <= DIGIT_W - 24 and
               S.text_image(str(d), S.FONT_CHUNKY, size, outline=S.PLUM, outline_width=6).height
               <= DIGIT_H - 60 for d in range(10)):
            return size
        size -= 4
    return size


def digit_picture(d):
    """A big, bright digit with a plum edge and a white sticker rim: readable at a glance."""
    col = DIGIT_COLOURS[d]
    glyph = S.text_image(str(d), S.FONT_CHUNKY, digit_font_size(), fill=col, outline=S.PLUM,
                         outline_width=6)
    # a thin rim: a wide one would fill the holes of 0, 6, 8 and 9 and the notches of 3 and 5
    glyph = S.outline(glyph, 4, S.WHITE)
    # a soft gloss on the upper half of the digit's own shape
    alpha = glyph.getchannel("A")
    gloss = Image.new("RGBA", glyph.size, (255, 255, 255, 0))
    band = Image.new("L", glyph.size, 0)
    band.paste(70, (0, 0, glyph.width, int(glyph.height * 0.42)))
    from PIL import ImageChops
    gloss.putalpha(ImageChops.multiply(band, alpha))
    glyph = Image.alpha_composite(glyph, gloss)
    out = Image.new("RGBA", (DIGIT_W, DIGIT_H), (0, 0, 0, 0))
    shadow = S.drop_shadow(glyph, offset=(0, 6), blur=5, alpha=0.3, pad=12)
    S.paste_center(out, shadow, DIGIT_W / 2, DIGIT_H / 2)
    S.save_png(out, f"Number_View_{d}.png")


# --------------------------------------------------------------------------- princess


def _ellipse(cr, cx, cy, rx, ry):
    cr.save()
    cr.translate(cx, cy)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def _fill_outlined(cr, paint):
    """Fills the current path with `paint` (a colour or a cairo pattern), then outlines it in
    plum at the current line width: the sticker look of the drawn letter pictures."""
    if isinstance(paint, cairo.Pattern):
        cr.set_source(paint)
    else:
        cr.set_source_rgb(*S.rgb(paint))
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()


# --------------------------------------------------------------------------- rhyme pictures
# Each replaces the phone's screen, so each is exactly SCREEN_W x SCREEN_H with its corners
# rounded like the screen. The title sits at the top; the scene fills the rest, and its
# lower-right corner stays quiet because the princess stands in front of it.

W, H = S.SCREEN_W, S.SCREEN_H


def _scene(sky_top, sky_bottom, ground=None, ground_y=420, night=False):
    surf, cr = S.canvas(W, H)
    S.rounded_rect(cr, 0, 0, W, H, S.SCREEN_RADIUS)
    cr.clip()
    cr.set_source(S.vgradient(0, H, sky_top, sky_bottom))
    cr.paint()
    if night:
        r = S.rng("night")
        for _ in range(40):
            x, y = r.uniform(10, W - 10), r.uniform(70, ground_y - 20)
            S.star_path(cr, x, y, r.uniform(3, 7), 1.6, round_tips=0.5)
            cr.set_source_rgba(1, 1, 0.85, r.uniform(0.5, 0.95))
            cr.fill()
    if ground is not None:
        cr.move_to(0, ground_y)
        cr.curve_to(W * 0.3, ground_y - 30, W * 0.7, ground_y + 20, W, ground_y - 10)
        cr.line_to(W, H)
        cr.line_to(0, H)
        cr.close_path()
        cr.set_source(S.vgradient(ground_y - 30, H, ground, S.mix(ground, S.PLUM, 0.25)))
        cr.fill()
    return surf, cr


def _title(img, text, colour=S.WHITE, edge=S.PLUM):
    t = S.fit_text(text, S.FONT_PLAYFUL, W - 40, 64, 52, fill=colour, outline=edge, outline_width=4)
    S.paste_center(img, t, W / 2, 44)


def _put(img, name, size, cx, cy, height=None):
    e = S.emoji(name, size, height)
    S.paste_center(img, S.drop_shadow(e, offset=(0, 5), blur=4, alpha=0.25, pad=10), cx, cy)


def _finish(img, name):
    # keep the screen's rounded corners
    mask = Image.new("L", (W, H), 0)
    surf, cr = S.canvas(W, H)
    S.rounded_rect(cr, 0, 0, W, H, S.SCREEN_RADIUS)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    mask = S.to_image(surf).getchannel("A")
    a = Image.composite(img.getchannel("A"), Image.new("L", (W, H), 0), mask)
    img.putalpha(a)
    S.save_png(img, name)


def rhyme_twinkle():
    surf, cr = _scene((40, 40, 110), S.LILAC_DARK, night=True, ground_y=H + 100)
    img = S.to_image(surf)
    _put(img, "glowing-star", 240, W / 2, 270)
    _put(img, "crescent-moon", 100, 80, 130)
    _put(img, "cloud", 110, 360, 460)
    # the princess asleep on a cloud, dreaming of the star
    S.paste_center(img, S.drop_shadow(P.head(90, asleep=True), offset=(0, 5), blur=4, alpha=0.25, pad=10),
                   110, 455)
    _put(img, "cloud", 130, 110, 510)
    _title(img, "Twinkle, Twinkle")
    return img


def rhyme_mary():
    surf, cr = _scene(S.SKY_LIGHT, S.SKY, S.MINT, 360)
    img = S.to_image(surf)
    _put(img, "sun", 90, 380, 110)
    # Mary is the game's princess, all of her, beside her lamb
    mary = P.portrait(0.5)
    S.paste_center(img, S.drop_shadow(mary, offset=(0, 5), blur=4, alpha=0.25, pad=10), 105, 345)
    _put(img, "ewe", 210, 290, 400)
    for x, y in ((50, 480), (150, 520), (240, 500), (330, 530)):
        _put(img, "tulip", 50, x, y)
    _title(img, "Mary's Little Lamb")
    return img


def rhyme_row():
    surf, cr = _scene(S.SKY_LIGHT, S.SKY_LIGHT, None)
    # a river with soft waves
    cr.rectangle(0, 330, W, H)
    cr.set_source(S.vgradient(330, H, S.SKY, S.SKY_DARK))
    cr.fill()
    cr.set_line_width(6)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgba(1, 1, 1, 0.6)
    for y in (380, 450, 520):
        for x0 in range(-20, W, 90):
            cr.move_to(x0, y)
            cr.curve_to(x0 + 20, y - 12, x0 + 40, y - 12, x0 + 60, y)
            cr.stroke()
    # river banks with trees
    img = S.to_image(surf)
    _put(img, "sun-with-face", 100, 370, 120)
    _put(img, "deciduous-tree", 110, 70, 290)
    _put(img, "evergreen-tree", 90, 160, 300)
    _put(img, "person-rowing-boat-default", 230, W / 2 - 20, 380)
    _title(img, "Row Your Boat")
    return img


def rhyme_london():
    surf, cr = _scene(S.SKY_LIGHT, S.PINK_PALE, None)
    # water under the bridge
    cr.rectangle(0, 400, W, H)
    cr.set_source(S.vgradient(400, H, S.SKY, S.SKY_DARK))
    cr.fill()
    # the bridge: a deck on three stone arches, a tower at each end
    stone, stone_dark = (236, 200, 160), (176, 128, 96)
    deck = 300
    cr.rectangle(0, deck, W, 40)
    cr.set_source_rgb(*S.rgb(stone))
    cr.fill()
    for i in range(3):
        x0 = 20 + i * 140
        cr.rectangle(x0, deck + 40, 130, 90)
        cr.set_source_rgb(*S.rgb(stone))
        cr.fill()
        cr.arc(x0 + 65, deck + 130, 48, math.pi, 2 * math.pi)
        cr.line_to(x0 + 113, deck + 131)
        cr.line_to(x0 + 17, deck + 131)
        cr.close_path()
        cr.set_source(S.vgradient(deck + 80, deck + 131, S.SKY_LIGHT, S.SKY))
        cr.fill()
    cr.set_source_rgba(*S.rgb(stone_dark, 0.6))
    cr.set_line_width(3)
    for y in range(deck + 10, deck + 130, 22):
        cr.move_to(0, y)
        cr.line_to(W, y)
        cr.stroke()
    for tx in (60, W - 60):
        cr.rectangle(tx - 32, 150, 64, deck - 150)
        cr.set_source_rgb(*S.rgb(stone))
        cr.fill_preserve()
        cr.set_source_rgb(*S.rgb(stone_dark))
        cr.stroke()
        for k in range(4):
            cr.rectangle(tx - 32 + k * 18, 132, 12, 20)
            cr.set_source_rgb(*S.rgb(stone))
            cr.fill()
        cr.rectangle(tx - 10, 190, 20, 34)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.fill()
        # flags
        cr.move_to(tx, 132)
        cr.line_to(tx, 90)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.stroke()
        cr.move_to(tx, 90)
        cr.line_to(tx + 30, 100)
        cr.line_to(tx, 110)
        cr.close_path()
        cr.set_source_rgb(*S.rgb(S.HOT_PINK))
        cr.fill()
    img = S.to_image(surf)
    _put(img, "crown", 90, W / 2, 240)
    _put(img, "sailboat", 110, 120, 500)
    _title(img, "London Bridge")
    return img


def rhyme_macdonald():
    surf, cr = _scene(S.SKY_LIGHT, S.YELLOW_LIGHT, (140, 210, 110), 300)
    # a fence across the field
    cr.set_source_rgb(1, 1, 1)
    for x in range(10, W, 46):
        cr.rectangle(x, 262, 12, 70)
        cr.fill()
    cr.rectangle(0, 278, W, 10)
    cr.fill()
    cr.rectangle(0, 306, W, 10)
    cr.fill()
    img = S.to_image(surf)
    _put(img, "house", 130, 330, 210)
    _put(img, "tractor", 110, 110, 230)
    _put(img, "cow", 190, 140, 400)
    _put(img, "pig", 130, 330, 380)
    _put(img, "chicken", 90, 90, 510)
    _put(img, "rooster", 80, 220, 520)
    _title(img, "Old MacDonald")
    return img


def rhyme_humpty():
    surf, cr = _scene(S.SKY_LIGHT, S.MINT_LIGHT, (150, 214, 120), 470)
    # the wall
    brick, mortar = (214, 110, 86), (250, 226, 214)
    x0, y0, ww, wh = 60, 300, W - 120, 200
    cr.rectangle(x0, y0, ww, wh)
    cr.set_source_rgb(*S.rgb(mortar))
    cr.fill()
    bw, bh = 60, 30
    for row in range(int(wh / bh) + 1):
        off = 0 if row % 2 == 0 else -bw / 2
        for col in range(int(ww / bw) + 2):
            bx = x0 + off + col * bw + 3
            by = y0 + row * bh + 3
            cr.save()
            cr.rectangle(x0, y0, ww, wh)
            cr.clip()
            S.rounded_rect(cr, bx, by, bw - 6, bh - 6, 4)
            cr.set_source_rgb(*S.rgb(S.mix(brick, S.WHITE, 0.08 * ((row + col) % 3))))
            cr.fill()
            cr.restore()
    img = S.to_image(surf)
    # Humpty: the egg sitting on the wall, with a face, little arms and legs
    esurf, ecr = S.canvas(W, H)
    ex, ey = W / 2, 220
    ecr.set_line_width(8)
    ecr.set_line_cap(cairo.LINE_CAP_ROUND)
    ecr.set_source_rgb(*S.rgb(S.PLUM))
    for s in (-1, 1):
        ecr.move_to(ex + s * 30, ey + 80)
        ecr.line_to(ex + s * 40, ey + 130)
        ecr.stroke()
        ecr.move_to(ex + s * 70, ey + 10)
        ecr.line_to(ex + s * 110, ey - 20)
        ecr.stroke()
    for s in (-1, 1):
        _ellipse(ecr, ex + s * 44, ey + 134, 18, 9)
        ecr.set_source_rgb(*S.rgb(S.HOT_PINK))
        ecr.fill()
    _ellipse(ecr, ex, ey, 78, 96)
    ecr.set_source(S.vgradient(ey - 96, ey + 96, S.CREAM, (240, 214, 170)))
    ecr.fill_preserve()
    ecr.set_line_width(4)
    ecr.set_source_rgb(*S.rgb(S.PLUM))
    ecr.stroke()
    ecr.rectangle(ex - 78, ey + 20, 156, 26)
    ecr.set_source_rgb(*S.rgb(S.LILAC))
    ecr.fill()
    for dx in (-26, 26):
        _ellipse(ecr, ex + dx, ey - 20, 9, 12)
        ecr.set_source_rgb(*S.rgb(S.PLUM_DARK))
        ecr.fill()
        ecr.arc(ex + dx + 3, ey - 24, 3, 0, 2 * math.pi)
        ecr.set_source_rgb(1, 1, 1)
        ecr.fill()
    ecr.move_to(ex - 24, ey + 2)
    ecr.curve_to(ex - 10, ey + 16, ex + 10, ey + 16, ex + 24, ey + 2)
    ecr.set_line_width(5)
    ecr.set_source_rgb(*S.rgb(S.PLUM))
    ecr.stroke()
    img.alpha_composite(S.to_image(esurf))
    _put(img, "crown", 70, ex, ey - 110)
    _put(img, "horse", 90, 70, 520)
    _title(img, "Humpty Dumpty")
    return img


def rhyme_hickory():
    surf, cr = _scene(S.LILAC_LIGHT, S.PINK_LIGHT, (214, 170, 130), 470)
    img = S.to_image(surf)
    _put(img, "mantelpiece-clock", 280, W / 2, 310)
    # the mouse runs up to the top of the clock
    _put(img, "mouse", 100, W / 2 + 40, 150)
    _title(img, "Hickory Dickory Dock")
    return img


def rhyme_spider():
    surf, cr = _scene(S.SKY_LIGHT, S.SKY_LIGHT, (150, 214, 120), 470)
    # the water spout: a pipe down the right side with a drip of rain
    cr.rectangle(300, 90, 40, 390)
    cr.set_source(S.vgradient(0, 1, S.SKY, S.SKY))
    g = cairo.LinearGradient(300, 0, 340, 0)
    g.add_color_stop_rgb(0, 0.6, 0.66, 0.76)
    g.add_color_stop_rgb(0.5, 0.9, 0.92, 0.96)
    g.add_color_stop_rgb(1, 0.6, 0.66, 0.76)
    cr.set_source(g)
    cr.fill()
    cr.rectangle(280, 440, 80, 40)
    cr.set_source(g)
    cr.fill()
    img = S.to_image(surf)
    _put(img, "cloud-with-rain", 130, 110, 150)
    _put(img, "sun-with-face", 100, 380, 120)
    _put(img, "spider", 110, 320, 300)
    _put(img, "spider-web", 120, 90, 380)
    _put(img, "umbrella-with-rain-drops", 80, 90, 520)
    _title(img, "Itsy Bitsy Spider")
    return img


def rhyme_buns():
    surf, cr = _scene(S.YELLOW_LIGHT, S.PINK_PALE, None)
    # a table with a plate of buns
    cr.rectangle(0, 360, W, H)
    cr.set_source(S.vgradient(360, H, (236, 190, 140), (200, 140, 96)))
    cr.fill()
    _ellipse(cr, W / 2, 360, 190, 60)
    cr.set_source_rgb(1, 1, 1)
    cr.fill_preserve()
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(S.SKY))
    cr.stroke()
    buns = [(W / 2 - 100, 320), (W / 2 + 100, 320), (W / 2, 300), (W / 2 - 50, 240), (W / 2 + 50, 240)]
    for bx, by in sorted(buns, key=lambda p: p[1]):
        _ellipse(cr, bx, by, 62, 50)
        g = cairo.RadialGradient(bx - 18, by - 20, 6, bx, by, 66)
        g.add_color_stop_rgb(0, 0.93, 0.70, 0.40)
        g.add_color_stop_rgb(1, 0.66, 0.38, 0.16)
        cr.set_source(g)
        cr.fill_preserve()
        cr.set_line_width(3)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.stroke()
        cr.set_line_width(11)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_source_rgb(1, 0.98, 0.92)
        cr.move_to(bx - 34, by - 6)
        cr.curve_to(bx - 10, by - 16, bx + 10, by - 16, bx + 34, by - 6)
        cr.stroke()
        cr.move_to(bx - 4, by - 38)
        cr.curve_to(bx - 8, by - 10, bx - 8, by + 10, bx - 4, by + 36)
        cr.stroke()
    # steam: they are hot
    cr.set_line_width(6)
    cr.set_source_rgba(1, 1, 1, 0.85)
    for x in (W / 2 - 60, W / 2, W / 2 + 60):
        cr.move_to(x, 180)
        cr.curve_to(x - 14, 160, x + 14, 140, x, 110)
        cr.stroke()
    img = S.to_image(surf)
    _put(img, "coin", 60, 70, 500)
    _put(img, "coin", 60, 120, 520)
    _title(img, "Hot Cross Buns", S.WHITE, S.ROSE)
    return img


def rhyme_bus():
    surf, cr = _scene(S.SKY_LIGHT, S.MINT_LIGHT, (150, 214, 120), 380)
    # the road
    cr.rectangle(0, 420, W, 100)
    cr.set_source_rgb(0.55, 0.55, 0.62)
    cr.fill()
    cr.set_source_rgb(1, 1, 1)
    for x in range(10, W, 70):
        cr.rectangle(x, 466, 40, 8)
        cr.fill()
    img = S.to_image(surf)
    _put(img, "sun-with-face", 100, 380, 120)
    _put(img, "cloud", 100, 120, 130)
    _put(img, "deciduous-tree", 120, 70, 330)
    _put(img, "house-with-garden", 120, 330, 320)
    _put(img, "bus", 260, W / 2 - 20, 420)
    _title(img, "Wheels on the Bus")
    return img


RHYMES = [rhyme_twinkle, rhyme_mary, rhyme_row, rhyme_london, rhyme_macdonald, rhyme_humpty,
          rhyme_hickory, rhyme_spider, rhyme_buns, rhyme_bus]


# --------------------------------------------------------------------------- rhyme songs
# Traditional melodies (public domain), arranged gently: a soft triangle lead over a sine bass
# on the chord roots, light reverb, each repeated to last 30 to 60 s. Beats are quarter notes.


def bass_line(chords, beats_per_chord):
    """Root then fifth for each chord symbol ("C", "F", "G", "Am"), a half bar each."""
    roots = {"C": ("C3", "G3"), "F": ("F2", "C3"), "G": ("G2", "D3"), "Am": ("A2", "E3"),
             "D": ("D3", "A3"), "Dm": ("D3", "A3"), "E": ("E2", "B2"), "Bb": ("Bb2", "F3")}
    out = []
    for c in chords:
        lo, hi = roots[c]
        out += [(lo, beats_per_chord / 2), (hi, beats_per_chord / 2)]
    return out


def n(seq):
    """"C5 1, D5 .5, - 1" style shorthand -> [(note, beats)]; "-" is a rest."""
    out = []
    for item in seq.split(","):
        note, beats = item.split()
        out.append((None if note == "-" else note, float(beats)))
    return out


SONGS = [
    # 1 Twinkle, Twinkle, Little Star (C major, 48 beats)
    dict(tempo=104, repeat=2, notes=n(
        "C4 1,C4 1,G4 1,G4 1,A4 1,A4 1,G4 2,F4 1,F4 1,E4 1,E4 1,D4 1,D4 1,C4 2,"
        "G4 1,G4 1,F4 1,F4 1,E4 1,E4 1,D4 2,G4 1,G4 1,F4 1,F4 1,E4 1,E4 1,D4 2,"
        "C4 1,C4 1,G4 1,G4 1,A4 1,A4 1,G4 2,F4 1,F4 1,E4 1,E4 1,D4 1,D4 1,C4 2"),
        chords=["C", "C", "F", "C", "F", "C", "G", "C", "C", "F", "C", "G", "C", "F", "C", "G",
                "C", "C", "F", "C", "F", "C", "G", "C"], per=2),
    # 2 Mary Had a Little Lamb (C major, 32 beats)
    dict(tempo=112, repeat=3, notes=n(
        "E4 1,D4 1,C4 1,D4 1,E4 1,E4 1,E4 2,D4 1,D4 1,D4 2,E4 1,G4 1,G4 2,"
        "E4 1,D4 1,C4 1,D4 1,E4 1,E4 1,E4 1,E4 1,D4 1,D4 1,E4 1,D4 1,C4 4"),
        chords=["C", "C", "G", "C", "C", "C", "G", "C"], per=4),
    # 3 Row, Row, Row Your Boat (C major, 6/8 counted in quarters, 24 beats)
    dict(tempo=96, repeat=3, notes=n(
        "C4 1.5,C4 1.5,C4 1,D4 .5,E4 1.5,E4 1,D4 .5,E4 1,F4 .5,G4 3,"
        "C5 .5,C5 .5,C5 .5,G4 .5,G4 .5,G4 .5,E4 .5,E4 .5,E4 .5,C4 .5,C4 .5,C4 .5,"
        "G4 1,F4 .5,E4 1,D4 .5,C4 3"),
        chords=["C", "C", "C", "G", "C", "C", "G", "C"], per=3),
    # 4 London Bridge Is Falling Down (C major, 32 beats)
    dict(tempo=116, repeat=3, notes=n(
        "G4 1.5,A4 .5,G4 1,F4 1,E4 1,F4 1,G4 2,D4 1,E4 1,F4 2,E4 1,F4 1,G4 2,"
        "G4 1.5,A4 .5,G4 1,F4 1,E4 1,F4 1,G4 2,D4 2,G4 2,E4 1,C4 3"),
        chords=["C", "C", "G", "C", "C", "C", "G", "C"], per=4),
    # 5 Old MacDonald Had a Farm (G major, 56 beats)
    dict(tempo=132, repeat=2, notes=n(
        "G4 1,G4 1,G4 1,D4 1,E4 1,E4 1,D4 2,B4 1,B4 1,A4 1,A4 1,G4 3,D4 1,"
        "G4 1,G4 1,G4 1,D4 1,E4 1,E4 1,D4 2,B4 1,B4 1,A4 1,A4 1,G4 3,D4 .5,D4 .5,"
        "G4 1,G4 1,G4 1,D4 .5,D4 .5,G4 1,G4 1,G4 2,"
        "G4 .5,G4 .5,G4 1,G4 .5,G4 .5,G4 1,G4 .5,G4 .5,G4 .5,G4 .5,G4 1,G4 1,"
        "G4 1,G4 1,G4 1,D4 1,E4 1,E4 1,D4 2,B4 1,B4 1,A4 1,A4 1,G4 4"),
        chords=["G", "C", "G", "D", "G", "C", "G", "D", "G", "G", "G", "G", "G", "C", "G", "D",
                "G"], per=4),
    # 6 Humpty Dumpty (C major, 6/8 counted in quarters, 24 beats)
    dict(tempo=100, repeat=3, notes=n(
        "E4 1,G4 .5,F4 1,A4 .5,G4 1,A4 .5,B4 .5,C5 1,"
        "C5 1,B4 .5,A4 1,G4 .5,F4 1,E4 .5,D4 1.5,"
        "E4 1,G4 .5,F4 1,A4 .5,G4 1,A4 .5,B4 .5,C5 1,"
        "C5 1,B4 .5,A4 1,G4 .5,F4 1,D4 .5,C4 1.5"),
        chords=["C", "F", "G", "G", "C", "F", "G", "C"], per=3),
    # 7 Hickory Dickory Dock (C major, 6/8 counted in quarters, 24 beats): up the clock, the
    # clock strikes one, and down again
    dict(tempo=100, repeat=3, notes=n(
        "E4 .5,F4 .5,G4 .5,A4 .5,B4 .5,C5 .5,C5 1.5,- 1.5,"
        "C5 .5,D5 .5,C5 .5,B4 .5,A4 .5,G4 .5,G4 3,"
        "C5 1.5,C5 1.5,F4 .5,E4 .5,D4 .5,G4 1.5,"
        "E4 .5,F4 .5,G4 .5,A4 .5,B4 .5,D5 .5,C5 3"),
        chords=["C", "C", "F", "G", "C", "G", "C", "C"], per=3),
    # 8 The Itsy Bitsy Spider (C major, 6/8 counted in quarters, 36 beats)
    dict(tempo=108, repeat=2, notes=n(
        "G4 .5,C5 1,C5 .5,C5 1,D5 .5,E5 1.5,E5 1,E5 .5,D5 1,C5 .5,D5 1,E5 .5,C5 1.5,- 1.5,"
        "E5 1.5,E5 1,F5 .5,G5 1.5,G5 1,F5 .5,E5 1,F5 .5,G5 1,E5 .5,- 3,"
        "C5 1.5,C5 1,D5 .5,E5 1.5,E5 1,D5 .5,C5 1,D5 .5,E5 1,C5 .5,- 1.5,"
        "G4 .5,G4 .5,C5 .5,C5 1,C5 .5,C5 1,D5 .5,E5 1.5,E5 1,D5 .5,C5 1,D5 .5,E5 1,C5 .5,C5 1.5,- 1"),
        chords=["C", "C", "G", "C", "C", "C", "F", "C", "C", "G", "C", "C", "C", "G",
                "C", "C"], per=3),
    # 9 Hot Cross Buns (C major, 16 beats, played four times)
    dict(tempo=100, repeat=4, notes=n(
        "E4 1,D4 1,C4 2,E4 1,D4 1,C4 2,"
        "C4 .5,C4 .5,C4 .5,C4 .5,D4 .5,D4 .5,D4 .5,D4 .5,E4 1,D4 1,C4 2"),
        chords=["C", "C", "C", "C", "C", "G", "C", "C"], per=2),
    # 10 The Wheels on the Bus (F major, 36 beats)
    dict(tempo=120, repeat=2, notes=n(
        "C4 1,F4 1,F4 .5,F4 .5,F4 1,A4 1,C5 1,A4 1,F4 2,G4 1,E4 1,C4 2,C5 1,A4 1,F4 2,"
        "C4 1,F4 1,F4 .5,F4 .5,F4 1,A4 1,C5 1,A4 1,F4 2,G4 2,C4 2,F4 4"),
        chords=["F", "F", "C", "F", "F", "F", "C", "F", "F"], per=4),
]


def song(i, song_def):
    beats = sum(b for _, b in song_def["notes"])
    per = song_def["per"]
    chords = list(song_def["chords"])
    # stretch or trim the chord list to cover the melody exactly
    need = int(math.ceil(beats / per))
    while len(chords) < need:
        chords.append(chords[-1])
    chords = chords[:need]
    bass = bass_line(chords, per)
    total = sum(b for _, b in bass)
    # trim the bass to the melody's length
    while total > beats + 1e-6:
        last_note, last_beats = bass.pop()
        total -= last_beats
        if total < beats - 1e-6:
            bass.append((last_note, beats - total))
            total = beats
    S.tune(f"rhymes_{i}.mp3", song_def["notes"], tempo=song_def["tempo"], wave="triangle", bass=bass,
           repeat=song_def["repeat"], tail_fade=1.2, melody_volume=0.6, bass_volume=0.35)


# --------------------------------------------------------------------------- particles


def rhyme_blast():
    """"Rhme_Blast.plist": the little burst where a finger touches a rhyme picture. It emits
    for 0.25 s (about 35 sparkles) and every sparkle fades within a second, so the node can
    leave the board soon after."""
    params = {
        "maxParticles": 100,
        "duration": 0.25,
        "emitterType": 0,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 170.0, "speedVariance": 70.0,
        "particleLifespan": 0.7, "particleLifespanVariance": 0.25,
        "gravityy": -180.0,
        "sourcePositionVariancex": 6.0, "sourcePositionVariancey": 6.0,
        "startParticleSize": 36.0, "startParticleSizeVariance": 14.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 180.0, "rotationEndVariance": 180.0,
        "textureFileName": "particle.png",
    }
    # strong pinks, golds and lilacs in plain blending: added light would vanish on the white
    # lamb, the snowy clouds and the pale skies
    params.update(S.color_keys("startColor", S.HOT_PINK, 1.0))
    params.update(S.color_keys("startColorVariance", (15, 90, 70), 0.0))
    params.update(S.color_keys("finishColor", S.YELLOW, 0.0))
    S.particle_plist("Rhme_Blast.plist", params)


# --------------------------------------------------------------------------- generate


def generate(ctx):
    # letters
    letter_tile()
    for i, (_, spoken, kind) in enumerate(LETTERS, start=1):
        S.save_png(sticker(letter_picture(kind), LETTER_PICTURE), f"Alphabets_Object_{i}.png")
        S.voice(chr(ord("A") + i - 1), f"AlphaVocal{i}.mp3")
        S.voice(spoken, f"Sound{i}.mp3")
    # numbers
    for d in range(10):
        digit_picture(d)
    for i, word in enumerate(NUMBER_WORDS, start=1):
        S.voice(word, f"Number_{i}.mp3")
    # the singing princess, layered
    S.save_png(P.picture(), "Calling_princess.png")
    S.save_png(P.closed_eyes(), "Calling_princess_eyeclose.png")
    for i in range(1, 5):
        S.save_png(P.mouth_frame(i), f"Calling_Mouth_{i}.png")
    # rhymes
    for i, draw in enumerate(RHYMES, start=1):
        _finish(draw(), f"Rhyme_Img_{i}.png")
    for i, song_def in enumerate(SONGS, start=1):
        song(i, song_def)
    rhyme_blast()
    ctx.credit("Sounds", "The ten rhyme songs are traditional nursery melodies (public domain), "
               "arranged and synthesised by the generator.")
