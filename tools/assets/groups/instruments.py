"""The instruments' pictures: xylophone, drums, trumpet, piano and guitar with every bar, drum,
key, button and string, the 24 flying music notes and the bars' twinkle "complet.plist".

Sizes the game depends on (design units = pixels):
- Every on/off pair has one size: the game swaps the picture and the box follows it.
- Xylophone bars are 62 high (78 apart), 320 long for bar 1 (lowest, at the bottom) down to 226
  for bar 8, as a real bar's length goes with 1/sqrt(f); the frame's rails run under the two
  screws of every bar.
- Drums are 124 x 124 (their centres are at least 136 apart). Drum 8 is a second tom.
- Trumpet keys are 84 x 40 (44 apart); "trumpet.png" (drawn over them) covers their left 20,
  so each key sticks out 64 to the right of the valve block. The bell is at the top, where the
  notes fly out (x 359, y 719..819).
- Piano keys are 190 x 74: the game stacks them 73 apart (1 overlapping), C at the top, so the
  black keys the game puts at y 735.5, 663.5, 514.5, 443 and 369 fall on the C/D, D/E, F/G,
  G/A and A/B boundaries. Black keys are 120 x 42, right-aligned with the white keys (x 423).
- Song buttons are 40 x 40 (as big as their 40-unit spacing allows).
- Guitar chord buttons are 80 x 34 on a 90-wide neck (37..41.5 apart); strings are 14 wide
  (16..18.5 apart) and 230 long, thick to thin.
- Music notes are 64 x 84 with the note head near the bottom (the game anchors them at 10 %).
"""

import math

import cairo

import style as S

RAINBOW = [(242, 84, 96), S.ORANGE, S.YELLOW, (92, 200, 112), S.SKY, S.SKY_DARK, S.LILAC_DARK,
           S.HOT_PINK]
XYLO_Y = [247, 323, 401.5, 479.5, 555.5, 633, 711, 788.5]
XYLO_SEMITONES = [0, 2, 4, 5, 7, 9, 11, 12]
BAR_H = 62
SCREW_IN = 28
WOOD = (214, 140, 96)
WOOD_DARK = (150, 88, 62)
GOLD = (246, 200, 80)
GOLD_DARK = (196, 140, 40)


def _fill_stroke(cr, fill, line=S.PLUM, width=3.0):
    cr.set_source_rgb(*S.rgb(fill))
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(line))
    cr.set_line_width(width)
    cr.stroke()


def _gloss(cr, x, y, w, h, r, alpha=0.45):
    S.rounded_rect(cr, x, y, w, h, r)
    cr.set_source_rgba(1, 1, 1, alpha)
    cr.fill()


# --------------------------------------------------------------------------- xylophone


def bar_length(k):
    return round(320 * 2 ** (-XYLO_SEMITONES[k - 1] / 24))


def xylophone_bar(k):
    w, h = bar_length(k), BAR_H
    surf, cr = S.canvas(w, h)
    col = RAINBOW[k - 1]
    S.rounded_rect(cr, 2, 4, w - 4, h - 10, 14)
    cr.set_source_rgba(*S.rgb(S.SHADOW, 0.25))
    cr.fill()
    S.rounded_rect(cr, 2, 2, w - 4, h - 10, 14)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *S.rgb(S.mix(col, S.WHITE, 0.3)))
    g.add_color_stop_rgb(1, *S.rgb(S.mix(col, S.PLUM, 0.15)))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.mix(col, S.PLUM, 0.5)))
    cr.set_line_width(3)
    cr.stroke()
    _gloss(cr, 14, 8, w - 28, 12, 6, 0.4)
    for x in (SCREW_IN, w - SCREW_IN):
        cr.arc(x, h / 2 - 3, 6, 0, 2 * math.pi)
        _fill_stroke(cr, (236, 236, 244), S.mix(col, S.PLUM, 0.5), 2)
    return S.to_image(surf)


def xylophone_frame():
    """Two wooden rails under the bars' screws, joined at both ends, on little wheels."""
    w, h = 400, 600
    cx, top = w / 2, 517.5 + h / 2     # design y of the canvas top
    surf, cr = S.canvas(w, h)
    pts = [(bar_length(k) / 2 - SCREW_IN, top - XYLO_Y[k - 1] - 3) for k in range(1, 9)]
    # extend the rails a little past the first and last bars, as far as the canvas lets the
    # round ends and the wheels stay whole (the first bar's screws are 32.5 above its bottom)
    ext_lo = (pts[0][0] + 4, pts[0][1] + 7)
    ext_hi = (pts[-1][0] - 2, pts[-1][1] - 8)
    rail = [ext_lo] + pts + [ext_hi]
    for side in (-1, 1):
        cr.new_path()
        for i, (dx, y) in enumerate(rail):
            (cr.move_to if i == 0 else cr.line_to)(cx + side * dx, y)
        cr.set_line_cap(1)
        cr.set_line_join(1)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.set_line_width(30)
        cr.stroke_preserve()
        cr.set_source_rgb(*S.rgb(WOOD))
        cr.set_line_width(24)
        cr.stroke()
    for (dx, y) in (ext_lo, ext_hi):
        cr.move_to(cx - dx, y)
        cr.line_to(cx + dx, y)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.set_line_width(22)
        cr.stroke_preserve()
        cr.set_source_rgb(*S.rgb(WOOD_DARK))
        cr.set_line_width(16)
        cr.stroke()
    for side in (-1, 1):
        cr.arc(cx + side * (ext_lo[0] + 4), ext_lo[1] + 8, 13, 0, 2 * math.pi)
        _fill_stroke(cr, S.PINK, width=3)
    return S.to_image(surf)


# --------------------------------------------------------------------------- drums

DRUM = 124


def _drum_head(shell, head=(250, 246, 236), r=56, lugs=6):
    surf, cr = S.canvas(DRUM, DRUM)
    c = DRUM / 2
    cr.arc(c, c + 3, r, 0, 2 * math.pi)
    cr.set_source_rgba(*S.rgb(S.SHADOW, 0.25))
    cr.fill()
    cr.arc(c, c, r, 0, 2 * math.pi)
    _fill_stroke(cr, shell, width=3)
    for i in range(lugs):
        a = 2 * math.pi * i / lugs + 0.3
        cr.arc(c + (r - 5) * math.cos(a), c + (r - 5) * math.sin(a), 4.5, 0, 2 * math.pi)
        _fill_stroke(cr, (232, 232, 240), width=1.5)
    cr.arc(c, c, r - 12, 0, 2 * math.pi)
    g = cairo.RadialGradient(c - 12, c - 14, 4, c, c, r - 12)
    g.add_color_stop_rgb(0, *S.rgb(S.WHITE))
    g.add_color_stop_rgb(1, *S.rgb(head))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.mix(shell, S.PLUM, 0.4)))
    cr.set_line_width(2.5)
    cr.stroke()
    return surf, cr


def _cymbal(r, rings):
    surf, cr = S.canvas(DRUM, DRUM)
    c = DRUM / 2
    for k, rr in enumerate(r):
        cr.arc(c + 2 * k, c - 4 * k, rr, 0, 2 * math.pi)
        g = cairo.RadialGradient(c - 10, c - 12, 3, c, c, rr)
        g.add_color_stop_rgb(0, *S.rgb((255, 240, 170)))
        g.add_color_stop_rgb(1, *S.rgb(GOLD))
        cr.set_source(g)
        cr.fill_preserve()
        cr.set_source_rgb(*S.rgb(GOLD_DARK))
        cr.set_line_width(3)
        cr.stroke()
        cr.set_source_rgba(*S.rgb(GOLD_DARK, 0.5))
        cr.set_line_width(1.2)
        for j in range(1, rings):
            cr.arc(c + 2 * k, c - 4 * k, rr * j / rings, 0, 2 * math.pi)
            cr.stroke()
        cr.arc(c + 2 * k, c - 4 * k, rr * 0.18, 0, 2 * math.pi)
        _fill_stroke(cr, (255, 226, 120), GOLD_DARK, 2)
    return S.to_image(surf)


def drum_image(k):
    c = DRUM / 2
    if k == 1:
        return _cymbal([58], 6)
    if k == 3:
        return _cymbal([44, 44], 4)
    if k == 2:
        surf, cr = _drum_head((226, 64, 92))
        return S.to_image(surf)
    if k == 4:
        surf, cr = _drum_head(S.SKY_DARK, r=54)
        return S.to_image(surf)
    if k == 5:
        surf, cr = _drum_head(S.HOT_PINK, head=(255, 236, 245), r=58, lugs=8)
        S.heart_path(cr, c, c + 2, 34)
        cr.set_source_rgb(*S.rgb(S.HOT_PINK))
        cr.fill()
        return S.to_image(surf)
    if k == 6:     # tambourine: a wooden ring with jingles
        surf, cr = S.canvas(DRUM, DRUM)
        cr.arc(c, c, 52, 0, 2 * math.pi)
        _fill_stroke(cr, (255, 244, 220), width=3)
        cr.arc(c, c, 52, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(WOOD))
        cr.set_line_width(14)
        cr.stroke()
        for i in range(6):
            a = 2 * math.pi * i / 6
            # a little inside the ring's middle, so the jingles on the sides stay whole
            cr.arc(c + 50 * math.cos(a), c + 50 * math.sin(a), 9, 0, 2 * math.pi)
            _fill_stroke(cr, GOLD, GOLD_DARK, 2)
        for i in range(5):
            a = 2 * math.pi * i / 5 + 0.6
            S.star_path(cr, c + 22 * math.cos(a), c + 22 * math.sin(a), 8, 3.5)
            cr.set_source_rgb(*S.rgb(S.LILAC))
            cr.fill()
        return S.to_image(surf)
    # cowbell
    surf, cr = S.canvas(DRUM, DRUM)
    cr.move_to(36, 20)
    cr.line_to(88, 20)
    cr.line_to(104, 104)
    cr.curve_to(80, 112, 44, 112, 20, 104)
    cr.close_path()
    g = cairo.LinearGradient(20, 0, 104, 0)
    g.add_color_stop_rgb(0, *S.rgb((200, 205, 220)))
    g.add_color_stop_rgb(0.4, *S.rgb((250, 250, 255)))
    g.add_color_stop_rgb(1, *S.rgb((160, 165, 185)))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.set_line_width(3)
    cr.stroke()
    S.rounded_rect(cr, 50, 6, 24, 16, 5)
    _fill_stroke(cr, (120, 120, 140), width=2.5)
    cr.rectangle(30, 64, 64, 12)
    cr.set_source_rgb(*S.rgb(S.YELLOW))
    cr.fill()
    return S.to_image(surf)


# --------------------------------------------------------------------------- trumpet

TRUMPET_W, TRUMPET_H = 220, 600
TRUMPET_AT = (373.5, 519.5)
KEY_W, KEY_H = 84, 40


def trumpet():
    w, h = TRUMPET_W, TRUMPET_H
    surf, cr = S.canvas(w, h)
    left, right = 70, 150        # the valve block: design x 333.5 .. 413.5
    gold = cairo.LinearGradient(left - 40, 0, right + 40, 0)
    gold.add_color_stop_rgb(0, *S.rgb(GOLD_DARK))
    gold.add_color_stop_rgb(0.45, *S.rgb((255, 236, 150)))
    gold.add_color_stop_rgb(1, *S.rgb(GOLD_DARK))

    def gold_shape(path):
        path()
        cr.set_source(gold)
        cr.fill_preserve()
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.set_line_width(3)
        cr.stroke()

    # the bell at the top: from the block's width out to 200
    def bell():
        cr.move_to(left + 8, 150)
        cr.curve_to(left + 8, 90, 20, 60, 12, 16)
        cr.curve_to(60, 4, 160, 4, 208, 16)
        cr.curve_to(200, 60, right - 8, 90, right - 8, 150)
        cr.close_path()
    gold_shape(bell)
    cr.save()
    cr.translate(110, 16)
    cr.scale(96, 10)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    _fill_stroke(cr, (196, 120, 40), S.PLUM, 2.5)
    # the valve block, keys come out of its right side
    def block():
        S.rounded_rect(cr, left, 140, right - left, 380, 26)
    gold_shape(block)
    for y in range(170, 510, 44):
        cr.move_to(left + 10, y)
        cr.line_to(right - 10, y)
    cr.set_source_rgba(*S.rgb(GOLD_DARK, 0.6))
    cr.set_line_width(2)
    cr.stroke()
    # a bow on the block
    cr.move_to(110, 330)
    cr.curve_to(80, 300, 72, 360, 110, 330)
    cr.curve_to(148, 300, 148, 360, 110, 330)
    _fill_stroke(cr, S.HOT_PINK, width=2)
    # the lead pipe and the mouthpiece at the bottom
    def pipe():
        S.rounded_rect(cr, 96, 510, 28, 60, 8)
    gold_shape(pipe)
    def mouth():
        cr.move_to(88, 596)
        cr.line_to(132, 596)
        cr.line_to(118, 566)
        cr.line_to(102, 566)
        cr.close_path()
    gold_shape(mouth)
    return S.to_image(surf)


def trumpet_key(k):
    surf, cr = S.canvas(KEY_W, KEY_H)
    col = RAINBOW[k - 1]
    S.rounded_rect(cr, 2, 4, KEY_W - 4, KEY_H - 6, 15)
    cr.set_source_rgba(*S.rgb(S.SHADOW, 0.25))
    cr.fill()
    S.rounded_rect(cr, 2, 2, KEY_W - 4, KEY_H - 7, 15)
    _fill_stroke(cr, col, S.mix(col, S.PLUM, 0.5), 3)
    _gloss(cr, 24, 7, KEY_W - 36, 9, 4, 0.45)
    cr.arc(KEY_W - 20, KEY_H / 2 - 2, 6, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.8)
    cr.fill()
    return S.to_image(surf)


# --------------------------------------------------------------------------- piano

WHITE_KEY = (190, 74)
BLACK_KEY = (120, 42)
PIANO_BTN = 80
SONG_ICONS = ["glowing-star", "bell", "crescent-moon", "dog-face", "sleeping-face"]


def white_key(k, on):
    w, h = WHITE_KEY
    surf, cr = S.canvas(w, h)
    col = RAINBOW[k - 1]
    S.rounded_rect(cr, 1.5, 1.5, w - 3, h - 3, 12)
    g = cairo.LinearGradient(0, 0, w, 0)
    if on:
        g.add_color_stop_rgb(0, *S.rgb(col))
        g.add_color_stop_rgb(1, *S.rgb(S.mix(col, S.WHITE, 0.45)))
    else:
        g.add_color_stop_rgb(0, *S.rgb((236, 230, 244)))
        g.add_color_stop_rgb(1, *S.rgb(S.WHITE))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.set_line_width(3)
    cr.stroke()
    # a coloured dot at the front tells the keys apart (and the notes' colours)
    cr.arc(26, h / 2, 10, 0, 2 * math.pi)
    _fill_stroke(cr, S.WHITE if on else col, S.mix(col, S.PLUM, 0.4), 2)
    return S.to_image(surf)


def black_key(on):
    w, h = BLACK_KEY
    surf, cr = S.canvas(w, h)
    S.rounded_rect(cr, 1.5, 1.5, w - 3, h - 3, 10)
    base = S.HOT_PINK if on else S.PLUM_DARK
    g = cairo.LinearGradient(0, 0, w, 0)
    g.add_color_stop_rgb(0, *S.rgb(base))
    g.add_color_stop_rgb(1, *S.rgb(S.mix(base, S.WHITE, 0.25)))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb((50, 14, 44)))
    cr.set_line_width(2.5)
    cr.stroke()
    _gloss(cr, 10, 6, w - 24, 8, 4, 0.3)
    return S.to_image(surf)


def keybed():
    """Behind the keys: a pink lacquered case, 220 x 620 (the keys span y 227..812)."""
    w, h = 220, 620
    surf, cr = S.canvas(w, h)
    S.rounded_rect(cr, 3, 3, w - 6, h - 6, 28)
    cr.set_source(S.vgradient(0, h, S.PINK, S.HOT_PINK))
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.set_line_width(4)
    cr.stroke()
    return S.to_image(surf)


def panel():
    """Beside the keys: the panel holding the song buttons and the speaker switch (80 across, in
    two columns at design x 466.5 and 548, y 326..632), with a little music stand above and a
    speaker grille below. 200 x 620 centred at (497, 515): the body spans design x 422..594, so
    the canvas's left 25 columns are clear (the keys end at 431)."""
    w, h = 200, 620
    x0 = 25
    bw = w - x0 - 3
    surf, cr = S.canvas(w, h)
    S.rounded_rect(cr, x0, 3, bw, h - 6, 28)
    cr.set_source(S.vgradient(0, h, S.LILAC_LIGHT, S.LILAC))
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.set_line_width(4)
    cr.stroke()
    # the button well (design y 320..640 -> canvas 185..505)
    S.rounded_rect(cr, x0 + 8, 181, bw - 16, 328, 22)
    cr.set_source_rgba(1, 1, 1, 0.55)
    cr.fill()
    cx = x0 + bw / 2
    S.paste_center(img := S.to_image(surf), S.emoji("musical-notes", 70), cx, 96)
    surf = S.to_surface(img)
    cr = cairo.Context(surf)
    for row in range(4):
        for col in range(6):
            cr.arc(cx - 50 + col * 20, 535 + row * 18, 5, 0, 2 * math.pi)
            cr.set_source_rgba(*S.rgb(S.PLUM, 0.45))
            cr.fill()
    return S.to_image(surf)


def piano_button(k, on):
    fill = S.HOT_PINK if on else (232, 226, 240)
    if k == 6:
        icon = S.speaker_icon(56, S.WHITE if on else S.PLUM)
        if not on:
            icon = S.slash(icon)
    else:
        icon = S.emoji(SONG_ICONS[k - 1], 56)
        if not on:
            icon = S.tint(icon, (190, 180, 200), 0.45)
    return S.glossy_button(PIANO_BTN, fill, icon=icon, icon_scale=0.66,
                           border=S.YELLOW if on else S.WHITE)


# --------------------------------------------------------------------------- guitar

GUITAR_W, GUITAR_H = 320, 620
GUITAR_AT = (387, 516)
CHORD_NAMES = ["C", "Dm", "Em", "F", "G", "Am", "G7", "C"]
BUTTON_W, BUTTON_H = 80, 34
STRING_W, STRING_L = 14, 220


def guitar():
    w, h = GUITAR_W, GUITAR_H
    cx = w / 2
    top = GUITAR_AT[1] + h / 2      # design y of the canvas top

    def py(y):
        return top - y

    surf, cr = S.canvas(w, h)
    # the neck and head first, the body over its foot
    S.rounded_rect(cr, cx - 45, py(800), 90, py(430) - py(800), 10)
    _fill_stroke(cr, WOOD_DARK, width=3)
    S.rounded_rect(cr, cx - 38, 4, 76, py(800) - 4 + 10, 16)
    _fill_stroke(cr, S.HOT_PINK, width=3)
    for i in range(3):
        for side in (-1, 1):
            cr.arc(cx + side * 24, 16 + i * 10, 4, 0, 2 * math.pi)
            _fill_stroke(cr, GOLD, GOLD_DARK, 1.5)
    # body: a figure of eight, the lower bout wide enough for the strings (x 317..452)
    cr.new_path()
    by = py(330)
    cr.move_to(cx, py(470))
    cr.curve_to(cx + 90, py(470), cx + 100, py(410), cx + 112, by - 20)
    # the lower bout ends at y 210, its rim 2 above the canvas's bottom (y 206)
    cr.curve_to(cx + 160, by + 20, cx + 160, py(210), cx, py(210))
    cr.curve_to(cx - 160, py(210), cx - 160, by + 20, cx - 112, by - 20)
    cr.curve_to(cx - 100, py(410), cx - 90, py(470), cx, py(470))
    cr.close_path()
    g = cairo.RadialGradient(cx - 30, py(360), 20, cx, py(320), 200)
    g.add_color_stop_rgb(0, *S.rgb((255, 214, 160)))
    g.add_color_stop_rgb(1, *S.rgb(S.ORANGE))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.set_line_width(4)
    cr.stroke()
    # sound hole and the fret board's end
    cr.arc(cx, py(340), 40, 0, 2 * math.pi)
    _fill_stroke(cr, (90, 40, 50), WOOD_DARK, 6)
    S.rounded_rect(cr, cx - 45, py(470), 90, 30, 8)
    _fill_stroke(cr, WOOD_DARK, width=3)
    # the bridge under the strings' foot (the strings, 220 long at y 320, end at y 210)
    S.rounded_rect(cr, cx - 72, py(228), 144, 18, 6)
    _fill_stroke(cr, WOOD_DARK, width=3)
    for y in range(480, 800, 40):
        cr.move_to(cx - 44, py(y))
        cr.line_to(cx + 44, py(y))
    cr.set_source_rgba(*S.rgb((230, 230, 240), 0.7))
    cr.set_line_width(2)
    cr.stroke()
    return S.to_image(surf)


def guitar_button(k):
    surf, cr = S.canvas(BUTTON_W, BUTTON_H)
    col = RAINBOW[k - 1]
    S.rounded_rect(cr, 2, 2, BUTTON_W - 4, BUTTON_H - 4, 13)
    _fill_stroke(cr, col, S.WHITE, 3)
    _gloss(cr, 12, 5, BUTTON_W - 24, 7, 3, 0.4)
    label = S.text_image(CHORD_NAMES[k - 1], S.FONT_CHUNKY, 22, S.WHITE, S.PLUM, 3)
    img = S.to_image(surf)
    S.paste_center(img, S.fit(label, BUTTON_W - 20, BUTTON_H - 6), BUTTON_W / 2, BUTTON_H / 2 + 1)
    return img


def guitar_string(k):
    surf, cr = S.canvas(STRING_W, STRING_L)
    thick = 8.0 - 0.7 * (k - 1)     # 8 px for the lowest string down to 3.1 for the highest
    x0 = (STRING_W - thick) / 2
    g = cairo.LinearGradient(x0, 0, x0 + thick, 0)
    g.add_color_stop_rgb(0, *S.rgb((170, 150, 110) if k <= 3 else (170, 170, 190)))
    g.add_color_stop_rgb(0.5, *S.rgb((255, 244, 210) if k <= 3 else (250, 250, 255)))
    g.add_color_stop_rgb(1, *S.rgb((150, 120, 80) if k <= 3 else (140, 140, 160)))
    # a dark edge, so a thin string still shows on the light wood
    S.rounded_rect(cr, x0 - 1.5, 0.5, thick + 3, STRING_L - 1, thick / 2 + 1.5)
    cr.set_source_rgba(*S.rgb(S.PLUM, 0.85))
    cr.fill()
    S.rounded_rect(cr, x0, 1.5, thick, STRING_L - 3, thick / 2)
    cr.set_source(g)
    cr.fill()
    return S.to_image(surf)


# --------------------------------------------------------------------------- music notes

NOTE_W, NOTE_H = 64, 84


def music_note(shape, k):
    surf, cr = S.canvas(NOTE_W, NOTE_H)
    col = RAINBOW[k - 1]
    cr.set_line_join(1)

    def head(x, y):
        cr.save()
        cr.translate(x, y)
        cr.rotate(-0.35)
        cr.scale(13, 9.5)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()

    def draw(paint):
        if shape == 2:      # the wide pair a little narrower, so its white rim fits the canvas
            cr.save()
            cr.translate(NOTE_W / 2, 0)
            cr.scale(0.95, 1)
            cr.translate(1.8 - NOTE_W / 2, 0)
        if shape == 1:      # an eighth note
            head(22, 68)
            paint()
            cr.rectangle(31, 12, 6, 56)
            paint()
            cr.move_to(34, 12)
            cr.curve_to(50, 20, 58, 32, 50, 48)
            cr.curve_to(52, 34, 44, 28, 34, 26)
            cr.close_path()
            paint()
        elif shape == 2:    # two beamed eighths
            head(14, 70)
            paint()
            head(46, 62)
            paint()
            cr.rectangle(22, 16, 5, 54)
            paint()
            cr.rectangle(54, 8, 5, 54)
            paint()
            cr.move_to(22, 16)
            cr.line_to(59, 8)
            cr.line_to(59, 20)
            cr.line_to(22, 28)
            cr.close_path()
            paint()
        else:               # a quarter note with a little heart
            head(26, 68)
            paint()
            cr.rectangle(35, 10, 6, 58)
            paint()
            S.heart_path(cr, 50, 18, 16)
            paint()
        if shape == 2:
            cr.restore()

    def outline():
        cr.set_source_rgb(*S.rgb(S.WHITE))
        cr.set_line_width(6)
        cr.stroke()

    def fill():
        cr.set_source_rgb(*S.rgb(col))
        cr.fill_preserve()
        cr.set_source_rgb(*S.rgb(S.mix(col, S.PLUM, 0.5)))
        cr.set_line_width(2)
        cr.stroke()

    draw(outline)
    draw(fill)
    return S.to_image(surf)


def generate(ctx):
    S.save_png(xylophone_frame(), "xylophone.png")
    for k in range(1, 9):
        S.save_png(xylophone_bar(k), f"xylophonebtn{k}.png")
    for k in range(1, 8):
        S.save_png(drum_image(k), f"Inst_Drom{k}.png")
    S.save_png(trumpet(), "trumpet.png")
    for k in range(1, 9):
        S.save_png(trumpet_key(k), f"trumpetbtn{k}.png")
    S.save_png(keybed(), "piano2.png")
    S.save_png(panel(), "piano1.png")
    for k in range(1, 9):
        S.save_png(white_key(k, False), f"pianokey{k}off.png")
        S.save_png(white_key(k, True), f"pianokey{k}on.png")
    S.save_png(black_key(False), "pianokey9off.png")
    S.save_png(black_key(True), "pianokey9on.png")
    for k in range(1, 7):
        S.save_png(piano_button(k, False), f"pianobtn{k}off.png")
        S.save_png(piano_button(k, True), f"pianobtn{k}on.png")
    S.save_png(guitar(), "gitar.png")
    for k in range(1, 9):
        S.save_png(guitar_button(k), f"guitarbutton{k}.png")
        S.save_png(guitar_string(k), f"guitarwire{k}.png")
    for shape in range(1, 4):
        for k in range(1, 9):
            S.save_png(music_note(shape, k), f"{shape}musicnote{k}.png")
    # the twinkle on a struck bar or drum: 0.2 s of sparkles, gone within 0.75 s (the
    # xylophone asks for 20 of them)
    S.particle_plist("complet.plist", {
        "maxParticles": 24,
        "duration": 0.2,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 90.0, "speedVariance": 30.0,
        "particleLifespan": 0.45, "particleLifespanVariance": 0.1,
        "sourcePositionVariancex": 30.0, "sourcePositionVariancey": 10.0,
        "startParticleSize": 24.0, "startParticleSizeVariance": 6.0,
        "finishParticleSize": 6.0,
        "rotationEnd": 180.0, "rotationEndVariance": 90.0,
        **S.color_keys("startColor", S.YELLOW_LIGHT),
        **S.color_keys("finishColor", S.PINK, 0.0),
        "textureFileName": "particle.png",
    })
    ctx.credit("Instruments", "Xylophone, drums, trumpet, piano, guitar and music notes drawn for "
                              "Tiara with cairo; song button pictures from Fluent Emoji (MIT).")
