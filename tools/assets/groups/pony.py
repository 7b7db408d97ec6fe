"""Pony care: the unicorn pony in parts (body, eyes, five mouths, two right legs), her glass,
milk bottle and three donut bites, the four treat and camera buttons, the gallery button, the
photo pop-up (shade, frame, close button, the picture shown before any photo) and the photo's
backdrop, and the sounds of drinking, milk and the camera. The donut's bite sound "mom_eat.mp3"
comes from the paint group."""

import math

import cairo

import style as S

# The phone stands at (384, 512); its screens at (384, 562), 449 x 571: x 159.5..608.5,
# y 276.5..847.5.
#
# Every pony part is drawn in design coordinates (y up) and cut out on a canvas whose centre is
# the part's position, so the parts land on each other whichever are shown:
#   pony, open and closed eyes   (385.5, 578.34)   one canvas, 400 x 540 (y 308..848)
#   mouths                       (382, 534)        80 x 48
#   standing right leg           (448.5, 373.5)    the leg the pony stands on (y 318..430)
#   eating right leg             (408.5, 447)      raised, its hoof under the donut
#   donut                        (387, 501)        just under the snout (its bottom at 506)
#   glass                        (385, 796) -> (385, 646): at 646 its straw ends in the mouth
#   milk bottle                  (316, 487)        its teat at the mouth's left corner
PONY_AT = (385.5, 578.34)
PONY_W, PONY_H = 400, 540
MOUTH_AT = (382.0, 534.0)
MOUTH_W, MOUTH_H = 80, 48
HEAD = (385.0, 628.0)
SNOUT = (383.0, 548.0)
BODY = (385.0, 446.0)
EYES = ((347.0, 640.0), (423.0, 640.0))
LEG_AT = (448.5, 373.5)
EATING_LEG_AT = (408.5, 447.0)
DONUT_AT = (387.0, 501.0)
GLASS_AT = (385.0, 646.0)
BOTTLE_AT = (316.0, 487.0)

COAT = (255, 246, 252)
COAT_SHADE = (246, 222, 240)
MANE = [S.HOT_PINK, S.LILAC, S.SKY, S.MINT]
HOOF = (190, 150, 250)

# Buttons along the screen's foot at y 253.96, 118.8 apart (x 206.79 .. 563.21): 78 across keeps
# them on the screen (its foot at 216) with a gap of 40 between them. The gallery button sits
# in the screen's top-left corner at (204.3, 792.04): 84 keeps it inside the screen.
BUTTON = 78
GALLERY = 84

# The pop-up: the photo is the whole 768 x 1024 picture at 0.75 centred at (384, 482); what is not
# transparent in it is the photo backdrop, x 216..552 and y 305..734. The frame (centred) holds
# that window with a 62 wide rim and a foot for the hearts: 460 x 640 (x 154..614, y 192..832),
# and the close button (609.63, 822.49) sits on its top-right corner. The picture shown before
# any photo fills the window at scale 0.9: 374 x 476.
PANEL_W, PANEL_H = 460, 640
CLOSE = 70
DUMMY_W, DUMMY_H = 374, 476


def _part(w, h, cx, cy):
    """A w x h canvas centred at design (cx, cy), drawing in design x and flipped design y."""
    surf, cr = S.canvas(w, h)
    cr.translate(-(cx - w / 2), -((S.DESIGN_H - cy) - h / 2))
    return surf, cr


def _y(y):
    return S.DESIGN_H - y


def _ellipse(cr, cx, cy, rx, ry):
    cr.save()
    cr.translate(cx, _y(cy))
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def _fill(cr, paint, edge=S.PLUM, width=3.0):
    if isinstance(paint, cairo.Pattern):
        cr.set_source(paint)
    else:
        cr.set_source_rgb(*S.rgb(paint))
    cr.fill_preserve()
    cr.set_line_width(width)
    cr.set_source_rgb(*S.rgb(edge))
    cr.stroke()


def _leg(cr, x_top, y_top, x_hoof, y_hoof, width=40):
    """A leg from the body down (or up) to a lilac hoof."""
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    for w, colour in ((width + 6, S.PLUM), (width, COAT)):
        cr.set_line_width(w)
        cr.set_source_rgb(*S.rgb(colour))
        cr.move_to(x_top, _y(y_top))
        cr.line_to(x_hoof, _y(y_hoof))
        cr.stroke()
    # the hoof across the leg's end
    ang = math.atan2(_y(y_hoof) - _y(y_top), x_hoof - x_top)
    cr.save()
    cr.translate(x_hoof, _y(y_hoof))
    cr.rotate(ang)
    S.rounded_rect(cr, -8, -width / 2 - 2, 22, width + 4, 7)
    cr.restore()
    _fill(cr, HOOF)


def pony():
    surf, cr = _part(PONY_W, PONY_H, *PONY_AT)
    # tail, behind on the right: four rainbow strands that end in round tips well inside the
    # canvas (its foot is at y 308)
    for i, c in enumerate(MANE):
        cr.set_line_width(16)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_source_rgb(*S.rgb(c))
        cr.move_to(480, _y(440 - i * 4))
        cr.curve_to(560, _y(470 - i * 10), 572, _y(380 - i * 12), 532 + i * 7, _y(348 - i * 6))
        cr.stroke()
    # the left front leg and both hind legs (the right front leg is a sprite of its own)
    _leg(cr, 325, 420, 322, 332)
    _leg(cr, 362, 400, 365, 334, 34)
    _leg(cr, 412, 400, 408, 336, 34)
    # body
    _ellipse(cr, *BODY, 112, 74)
    g = cairo.RadialGradient(BODY[0] - 30, _y(BODY[1] + 30), 10, BODY[0], _y(BODY[1]), 130)
    g.add_color_stop_rgb(0, *S.rgb(S.WHITE))
    g.add_color_stop_rgb(1, *S.rgb(COAT_SHADE))
    _fill(cr, g)
    # a heart on her flank
    S.heart_path(cr, 425, _y(455), 28)
    cr.set_source_rgb(*S.rgb(S.HOT_PINK))
    cr.fill()
    # neck
    cr.move_to(345, _y(480))
    cr.line_to(425, _y(480))
    cr.line_to(415, _y(570))
    cr.line_to(355, _y(570))
    cr.close_path()
    _fill(cr, COAT)
    # ears
    for side in (-1, 1):
        ex = HEAD[0] + side * 58
        cr.move_to(ex - 18 * side, _y(690))
        cr.line_to(ex + 10 * side, _y(745))
        cr.line_to(ex + 24 * side, _y(680))
        cr.close_path()
        _fill(cr, COAT)
        cr.move_to(ex - 6 * side, _y(694))
        cr.line_to(ex + 9 * side, _y(730))
        cr.line_to(ex + 16 * side, _y(688))
        cr.close_path()
        cr.set_source_rgb(*S.rgb(S.PINK_LIGHT))
        cr.fill()
    # mane: curls down both sides of the head
    for i, c in enumerate(MANE):
        for side in (-1, 1):
            _ellipse(cr, HEAD[0] + side * (88 + (i % 2) * 6), HEAD[1] + 40 - i * 34, 30, 26)
            _fill(cr, c, S.PLUM, 2.5)
    # head and snout
    _ellipse(cr, *HEAD, 92, 82)
    _fill(cr, COAT)
    _ellipse(cr, *SNOUT, 62, 42)
    _fill(cr, S.PINK_PALE)
    for side in (-1, 1):
        _ellipse(cr, SNOUT[0] + side * 22, SNOUT[1] + 14, 6, 8)
        cr.set_source_rgb(*S.rgb(S.mix(S.PINK, S.PLUM, 0.3)))
        cr.fill()
    # cheeks
    for side in (-1, 1):
        _ellipse(cr, HEAD[0] + side * 62, HEAD[1] - 22, 16, 10)
        cr.set_source_rgba(*S.rgb(S.PINK, 0.6))
        cr.fill()
    # forelock and horn
    for i, c in enumerate(MANE[:3]):
        _ellipse(cr, HEAD[0] - 30 + i * 30, HEAD[1] + 76 - abs(i - 1) * 8, 26, 20)
        _fill(cr, c, S.PLUM, 2.5)
    cr.move_to(HEAD[0] - 16, _y(HEAD[1] + 92))
    cr.line_to(HEAD[0], _y(HEAD[1] + 190))
    cr.line_to(HEAD[0] + 16, _y(HEAD[1] + 92))
    cr.close_path()
    _fill(cr, S.YELLOW, S.mix(S.ORANGE, S.PLUM, 0.3))
    for k in range(1, 4):
        y = HEAD[1] + 92 + k * 24
        cr.move_to(HEAD[0] - 16 + k * 4, _y(y))
        cr.line_to(HEAD[0] + 16 - k * 4, _y(y + 8))
        cr.set_line_width(2.5)
        cr.set_source_rgb(*S.rgb(S.ORANGE))
        cr.stroke()
    S.save_png(S.to_image(surf), "Eat_Pony_Eat_Pony.png")


def eyes(closed):
    surf, cr = _part(PONY_W, PONY_H, *PONY_AT)
    for ex, ey in EYES:
        if closed:
            # happy closed eyes: arcs with lashes
            cr.set_line_width(5)
            cr.set_line_cap(cairo.LINE_CAP_ROUND)
            cr.set_source_rgb(*S.rgb(S.PLUM))
            cr.arc_negative(ex, _y(ey) - 4, 18, math.pi * 0.9, math.pi * 0.1)
            cr.stroke()
        else:
            _ellipse(cr, ex, ey, 19, 24)
            _fill(cr, S.PLUM_DARK, S.PLUM, 2)
            _ellipse(cr, ex, ey - 6, 12, 14)
            cr.set_source_rgb(*S.rgb(S.LILAC_DARK))
            cr.fill()
            _ellipse(cr, ex - 6, ey + 9, 7, 8)
            cr.set_source_rgb(1, 1, 1)
            cr.fill()
            _ellipse(cr, ex + 6, ey - 10, 3.5, 3.5)
            cr.fill()
        # lashes at the outer corner
        side = -1 if ex < HEAD[0] else 1
        cr.set_line_width(3.5)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        for k in range(2):
            cr.move_to(ex + side * (15 + k * 3), _y(ey + 14 - k * 8))
            cr.line_to(ex + side * (27 + k * 4), _y(ey + 22 - k * 8))
            cr.stroke()
    S.save_png(S.to_image(surf), "Eat_Pony_eyes_close.png" if closed else "Eat_Pony_eyes_open.png")


def mouths():
    mx, my = MOUTH_AT

    def frame(name, draw):
        surf, cr = _part(MOUTH_W, MOUTH_H, mx, my)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        draw(cr)
        S.save_png(S.to_image(surf), name)

    def smile(cr):
        cr.set_line_width(5)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.arc_negative(mx, _y(my) - 14, 22, math.pi * 0.85, math.pi * 0.15)
        cr.stroke()

    def open_o(cr):
        _ellipse(cr, mx, my - 2, 15, 13)
        _fill(cr, S.ROSE, S.PLUM, 3.5)
        _ellipse(cr, mx, my - 8, 8, 5)
        cr.set_source_rgb(*S.rgb(S.PINK))
        cr.fill()

    def chew_open(cr):
        _ellipse(cr, mx, my, 22, 12)
        _fill(cr, S.ROSE, S.PLUM, 3.5)
        cr.rectangle(mx - 10, _y(my + 10), 20, 7)
        cr.set_source_rgb(1, 1, 1)
        cr.fill()

    def chew_closed(cr):
        cr.set_line_width(5)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.move_to(mx - 22, _y(my + 2))
        cr.curve_to(mx - 8, _y(my - 8), mx + 8, _y(my - 8), mx + 22, _y(my + 2))
        cr.stroke()
        _ellipse(cr, mx - 26, my + 6, 5, 4)
        cr.set_source_rgba(*S.rgb(S.PINK, 0.8))
        cr.fill()

    def milk(cr):
        _ellipse(cr, mx - 6, my, 12, 11)
        _fill(cr, S.ROSE, S.PLUM, 3.5)
        _ellipse(cr, mx + 12, my - 12, 5, 6)
        _fill(cr, S.WHITE, S.SKY, 1.5)

    frame("Eat_Pony_mouth1.png", open_o)
    frame("Eat_Pony_mouth2.png", smile)
    frame("Eat_Pony_mouth_1.png", chew_open)
    frame("Eat_Pony_mouth_2.png", chew_closed)
    frame("Eat_Pony_milk_mouth.png", milk)


def legs():
    surf, cr = _part(70, 130, *LEG_AT)
    _leg(cr, 446, 420, 450, 332)
    S.save_png(S.to_image(surf), "pony_right_leg.png")
    # raised: from the shoulder up and in, the hoof under the donut
    surf, cr = _part(130, 120, *EATING_LEG_AT)
    _leg(cr, 452, 408, 395, 474)
    S.save_png(S.to_image(surf), "pony_right_eating_leg.png")


def donuts():
    size = 84
    whole = S.emoji("doughnut", size)
    S.save_png(whole, "Eat_Pony_Donut1.png")
    # bites: round pieces cut out of the top right, as if she ate from the top
    for name, bites in (("Eat_Pony_Donut2.png", [(62, 14, 22)]),
                        ("Eat_Pony_Donut3.png", [(62, 14, 24), (30, 10, 24), (50, 40, 22), (18, 40, 16)])):
        img = whole.copy()
        mask = S.to_surface(img)
        cr = cairo.Context(mask)
        cr.set_operator(cairo.OPERATOR_CLEAR)
        for bx, by, r in bites:
            cr.arc(bx, by, r, 0, 2 * math.pi)
            cr.fill()
        S.save_png(S.to_image(mask), name)


# The glass stands beside her snout, on the viewer's right: at its position (385, 646) the glass
# is at x 468..528, y 462..540, clear of her face (the snout reaches x 445, the mane's curls
# y 540), and its bendy straw runs left into the right corner of her mouth (402, 532). It
# slides down 150 into place from (385, 796), beside her cheek. The canvas is centred on the
# position: 330 x 400 holds it all with a margin.
GLASS_W, GLASS_H = 330, 400


def glass():
    """A glass of pink juice with a bendy straw whose end is in her mouth."""
    surf, cr = _part(GLASS_W, GLASS_H, *GLASS_AT)
    left, right, top, bottom = 468, 528, 540, 462
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    for w, c in ((11, S.PLUM), (7, S.WHITE)):
        cr.set_line_width(w)
        cr.set_source_rgb(*S.rgb(c))
        cr.move_to(505, _y(500))
        cr.line_to(505, _y(566))
        cr.curve_to(505, _y(584), 486, _y(588), 468, _y(574))
        cr.curve_to(446, _y(558), 422, _y(534), 402, _y(532))
        cr.stroke()
    # pink stripes on the straw
    cr.set_line_width(7)
    cr.set_source_rgb(*S.rgb(S.HOT_PINK))
    cr.set_dash([6, 10])
    cr.move_to(505, _y(545))
    cr.line_to(505, _y(566))
    cr.curve_to(505, _y(584), 486, _y(588), 468, _y(574))
    cr.curve_to(446, _y(558), 422, _y(534), 406, _y(532))
    cr.stroke()
    cr.set_dash([])
    # the glass
    cr.move_to(left, _y(top))
    cr.line_to(right, _y(top))
    cr.line_to(right - 7, _y(bottom))
    cr.line_to(left + 7, _y(bottom))
    cr.close_path()
    _fill(cr, (230, 246, 255), S.SKY_DARK, 3)
    cr.move_to(left + 4, _y(top - 16))
    cr.line_to(right - 4, _y(top - 16))
    cr.line_to(right - 8, _y(bottom + 2))
    cr.line_to(left + 8, _y(bottom + 2))
    cr.close_path()
    cr.set_source_rgb(*S.rgb(S.PINK))
    cr.fill()
    cr.rectangle(left + 9, _y(top - 4), 6, 52)
    cr.set_source_rgba(1, 1, 1, 0.55)
    cr.fill()
    S.save_png(S.to_image(surf), "Eat_Pony_Glass-Use.png")


def bottle():
    """The baby bottle tilted so its teat points at the mouth's left corner."""
    img = S.emoji("baby-bottle", 104)
    # the emoji's teat points up-right already: turn it a little more toward the mouth
    img = img.rotate(-8, resample=2, expand=False)
    S.save_png(img, "Eat_Pony_Milk-biottle-use.png")


def buttons():
    for name, emoji, fill in (("glassthumb.png", "cup-with-straw", S.SKY),
                              ("camerathumb.png", "camera-with-flash", S.LILAC),
                              ("milkbottlethumb.png", "baby-bottle", S.MINT),
                              ("donutthumb.png", "doughnut", S.YELLOW)):
        S.save_png(S.glossy_button(BUTTON, fill=fill, icon=emoji, icon_scale=0.66), name)
    S.save_png(S.glossy_button(GALLERY, fill=S.HOT_PINK, icon="framed-picture", icon_scale=0.66),
               "gallerythumb.png")


def popup():
    surf, cr = S.canvas(768, 1024)
    cr.set_source_rgba(*S.rgb(S.PLUM_DARK, 0.5))
    cr.paint()
    S.save_png(S.to_image(surf), "popupbg.png")

    panel = S.rounded_panel(PANEL_W, PANEL_H, fill=S.LILAC_LIGHT, border=S.WHITE, border_width=8)
    # the photo's window, a shade darker so an unfinished corner never shows bare
    window = S.rounded_panel(336 + 16, 429 + 16, fill=S.LILAC, border=S.LILAC_DARK, border_width=4)
    S.paste_center(panel, window, PANEL_W / 2, 98 + 429 / 2)
    for i in range(5):
        h = S.to_surface(S.emoji("pink-heart", 34))
        S.paste_center(panel, S.to_image(h), PANEL_W / 2 + (i - 2) * 56, PANEL_H - 58)
    S.save_png(panel, "popuppanel.png")

    close = S.glossy_button(CLOSE, fill=(236, 64, 84))
    surf = S.to_surface(close)
    cr = cairo.Context(surf)
    cr.set_line_width(8)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgb(1, 1, 1)
    c = CLOSE / 2
    cr.move_to(c - 13, c - 15)
    cr.line_to(c + 13, c + 11)
    cr.move_to(c + 13, c - 15)
    cr.line_to(c - 13, c + 11)
    cr.stroke()
    S.save_png(S.to_image(surf), "closebtn.png")

    # before any photo: a sky with the pony herself (her own drawn parts, as she stands on the
    # phone) and a camera, "take a picture of me"
    dummy = S.phone_screen(S.SKY_LIGHT, S.LILAC_LIGHT, "stars", seed="popup_dumyBG", w=DUMMY_W, h=DUMMY_H)
    S.paste_center(dummy, S.fit(S.trim(_drawn_pony()), 300, 300), DUMMY_W / 2, DUMMY_H / 2 - 50)
    S.paste_center(dummy, S.emoji("camera-with-flash", 110), DUMMY_W / 2, DUMMY_H - 84)
    S.save_png(dummy, "popup_dumyBG.png")


def _drawn_pony():
    """The pony as the phone shows her: body, open eyes, smile and standing leg, each laid at its
    own position on one canvas."""
    from PIL import Image
    whole = Image.new("RGBA", (PONY_W, PONY_H), (0, 0, 0, 0))
    left, top = PONY_AT[0] - PONY_W / 2, _y(PONY_AT[1]) - PONY_H / 2
    # in the phone's drawing order
    for name, (cx, cy) in (("Eat_Pony_Eat_Pony.png", PONY_AT), ("Eat_Pony_eyes_open.png", PONY_AT),
                           ("Eat_Pony_mouth2.png", MOUTH_AT), ("pony_right_leg.png", LEG_AT)):
        part = Image.open(S.ctx().images / name).convert("RGBA")
        whole.alpha_composite(part, (int(round(cx - part.width / 2 - left)),
                                     int(round(_y(cy) - part.height / 2 - top))))
    return whole


def photo_backdrop():
    """What the photo shows behind the pony: a sunny sky with a rainbow, unlike the plain screen."""
    img = S.phone_screen(S.mix(S.SKY_LIGHT, S.WHITE, 0.2), S.PINK_LIGHT, "hearts", pattern_color=S.WHITE,
                         pattern_alpha=0.5, seed="damibluescreen1.png")
    surf = S.to_surface(img)
    cr = cairo.Context(surf)
    cx, cy = S.SCREEN_W / 2, S.SCREEN_H * 0.62
    for i, c in enumerate([S.HOT_PINK, S.ORANGE, S.YELLOW, S.MINT, S.SKY, S.LILAC]):
        cr.set_line_width(18)
        cr.set_source_rgba(*S.rgb(c, 0.55))
        cr.arc(cx, cy, 250 - i * 18, math.pi, 2 * math.pi)
        cr.stroke()
    S.save_png(S.to_image(surf), "damibluescreen1.png")


def sounds():
    # the shutter: two quick clicks
    S.effect("camera_sound_effect.mp3", "highpass", "1500", "fade", "q", "0.001", "0.035", "0.03",
             "pad", "0", "0.07", "repeat", "1", duration=0.035, synth=["whitenoise"], normalize_db=-4)
    # drinking from the glass: a gulping burble, over within its 1 s cue
    S.effect("galssis.mp3", "tremolo", "6", "90", "lowpass", "900", "fade", "q", "0.02", "0.85", "0.2",
             duration=0.85, synth=["sine", "340-210"], normalize_db=-4)
    # the milk: soft sucks, four in 1.6 s
    S.effect("bay_milk_drink.mp3", "tremolo", "2.5", "100", "lowpass", "700", "fade", "q", "0.05", "1.55", "0.2",
             duration=1.55, synth=["sine", "260-300"], normalize_db=-5)


def generate(ctx):
    pony()
    eyes(False)
    eyes(True)
    mouths()
    legs()
    donuts()
    glass()
    bottle()
    buttons()
    popup()
    photo_backdrop()
    sounds()
