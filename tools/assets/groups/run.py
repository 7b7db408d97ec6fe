"""The princess run: three scenery strips that tile into one endless landscape, the frame
around the phone's window, the phone and its screen-top glass, the princess in parts, the ten
things to collect, the collect sparkle and the jump sound."""

import math

import cairo
from PIL import Image

import style as S

RATE = str(S.RATE)

# --------------------------------------------------------------------------- geometry
# The run shows through the phone's window: x 160..609, y 256.5..827.5 in design units (the
# screen-top glass "Run_screen_up.png" is centred there, at (384.5, 542), 449 x 571).
WIN_W, WIN_H = 449, 571
WIN_CX, WIN_CY = 384.5, 542
WIN_X0, WIN_Y0 = WIN_CX - WIN_W / 2, WIN_CY + WIN_H / 2          # left, top (design)
WIN_R = 30

# Strips: 480 wide (strip 1 starts at x 386.5, so alone it reaches 146.5 < 160; a strip
# wrapping at x -100 ends at 140, already left of the window), 576 high centred on y 541
# (253..829, over the window's 256.5..827.5). Three strips tile one 1440-wide landscape,
# 1 -> 2 -> 3 -> 1, drawn as one periodic panorama and cut in three.
STRIP_W, STRIP_H = 480, 576
STRIP_TOP = 541 + STRIP_H / 2          # design y of the strips' top edge: 829
PANO_W = 3 * STRIP_W

# The princess's body is centred at (230, 340), 130 x 150: her feet (the legs' bottom) stand
# at 340 - 75 = 265, on the sandy path (design y 253..289) under the grass line at 297.
GROUND_TOP = 297
PATH_TOP = 289
FEET = 265
BODY_W, BODY_H = 130, 150
OBJECT = 72

OBJECTS = ["glowing-star", "sparkling-heart", "gem-stone", "crown", "ring", "candy",
           "lollipop", "cupcake", "strawberry", "balloon"]


def strip_y(design_y):
    """A design y as a pixel row of the strips."""
    return STRIP_TOP - design_y


# --------------------------------------------------------------------------- scenery

def _periodic(cr, x, draw):
    """Draws `draw(x)` and its copies one panorama to either side, so the cut strips tile."""
    for dx in (-PANO_W, 0, PANO_W):
        draw(x + dx)


def _cloud(cr, x, y, s):
    for dx, dy, r in ((0, 0, 26), (28, -12, 30), (58, 0, 24), (30, 8, 26)):
        cr.arc(x + dx * s, y + dy * s, r * s, 0, 2 * math.pi)
        cr.fill()


def panorama():
    surf, cr = S.canvas(PANO_W, STRIP_H)
    # sky
    cr.set_source(S.vgradient(0, strip_y(GROUND_TOP), S.SKY_LIGHT, S.PINK_PALE))
    cr.paint()
    r = S.rng("Run_screen")
    # clouds
    cr.set_source_rgba(1, 1, 1, 0.9)
    for i in range(7):
        x, y, s = i * PANO_W / 7 + r.uniform(0, 80), r.uniform(60, 220), r.uniform(0.8, 1.3)
        _periodic(cr, x, lambda xx: _cloud(cr, xx, y, s))
    # far hills: a soft periodic wave (whole number of waves in the panorama)
    base = strip_y(GROUND_TOP)
    cr.move_to(0, STRIP_H)
    for x in range(0, PANO_W + 1, 8):
        y = base - 90 - 40 * math.sin(2 * math.pi * x / PANO_W * 3) - 18 * math.sin(
            2 * math.pi * x / PANO_W * 7 + 1)
        cr.line_to(x, y)
    cr.line_to(PANO_W, STRIP_H)
    cr.close_path()
    cr.set_source_rgb(*S.rgb(S.mix(S.MINT, S.SKY_LIGHT, 0.45)))
    cr.fill()
    # near hills
    cr.move_to(0, STRIP_H)
    for x in range(0, PANO_W + 1, 8):
        y = base - 40 - 26 * math.sin(2 * math.pi * x / PANO_W * 5 + 2)
        cr.line_to(x, y)
    cr.line_to(PANO_W, STRIP_H)
    cr.close_path()
    cr.set_source_rgb(*S.rgb(S.MINT))
    cr.fill()
    img = S.to_image(surf)
    # a castle on a far hill, trees and flowers along the way (emoji, at their shown size)
    castle = S.emoji("castle", 150)
    for x in (300,):
        S.paste_center(img, castle, x, base - 150)
    trees = [("deciduous-tree", 120), ("evergreen-tree", 110), ("cherry-blossom", 90)]
    for i, x in enumerate(range(120, PANO_W, 230)):
        name, size = trees[i % len(trees)]
        tree = S.emoji(name, size)
        for dx in (-PANO_W, 0, PANO_W):
            S.paste_center(img, tree, x + 60 + dx, base - size / 2 + 12)
    surf2, cr = S.canvas(PANO_W, STRIP_H)
    # grass and the sandy path: one ground line across all three strips
    cr.rectangle(0, strip_y(GROUND_TOP), PANO_W, STRIP_H)
    cr.set_source_rgb(*S.rgb(S.MINT_DARK))
    cr.fill()
    cr.rectangle(0, strip_y(PATH_TOP), PANO_W, STRIP_H)
    cr.set_source(S.vgradient(strip_y(PATH_TOP), STRIP_H, (250, 222, 170), (232, 190, 130)))
    cr.fill()
    cr.set_source_rgba(1, 1, 1, 0.35)
    for x in range(0, PANO_W, 40):      # pebbles, periodic (40 divides the panorama)
        cr.arc(x + 14, strip_y(PATH_TOP) + 16 + (x // 40 % 3) * 6, 3, 0, 2 * math.pi)
        cr.fill()
    img.alpha_composite(S.to_image(surf2))
    flowers = [S.emoji("tulip", 34), S.emoji("cherry-blossom", 30), S.emoji("sunflower", 34)]
    for i, x in enumerate(range(30, PANO_W, 90)):
        for dx in (-PANO_W, 0, PANO_W):
            S.paste_center(img, flowers[i % 3], x + dx, strip_y(GROUND_TOP) - 8)
    for k in range(3):
        S.save_png(img.crop((k * STRIP_W, 0, (k + 1) * STRIP_W, STRIP_H)), f"Run_screen_{k + 1}.png")


# --------------------------------------------------------------------------- frame and phone

def window_path(cr, x0, y0):
    """The phone's window as a rounded rect, its top-left at (x0, y0) pixels."""
    S.rounded_rect(cr, x0, y0, WIN_W, WIN_H, WIN_R)


def frame():
    """"Run_bg.png": the playroom around the phone, full screen (its box is the tap area),
    opaque everywhere but the window, so objects born at x 690 and gone at x 20 are only
    seen through the window."""
    surf, cr = S.canvas(S.DESIGN_W, S.DESIGN_H)
    cr.set_source(S.vgradient(0, S.DESIGN_H, S.LILAC_LIGHT, S.PINK_LIGHT))
    cr.paint()
    cr.set_source_rgba(1, 1, 1, 0.22)
    for k in range(-12, 20):                   # soft diagonal stripes, as the playroom's
        cr.move_to(k * 70, 0)
        cr.line_to(k * 70 + 400, S.DESIGN_H)
        cr.line_to(k * 70 + 430, S.DESIGN_H)
        cr.line_to(k * 70 + 30, 0)
        cr.close_path()
    cr.fill()
    r = S.rng("Run_bg.png")
    for _ in range(26):
        x, y = r.uniform(0, S.DESIGN_W), r.uniform(0, S.DESIGN_H)
        S.heart_path(cr, x, y, r.uniform(14, 26))
        cr.set_source_rgba(*S.rgb(S.PINK, 0.35))
        cr.fill()
    # the window
    cr.set_operator(cairo.OPERATOR_CLEAR)
    window_path(cr, WIN_X0, S.DESIGN_H - WIN_Y0)
    cr.fill()
    S.save_png(S.to_image(surf), "Run_bg.png")


# The phone is centred at (384, 505.51), 532 x 758 like the other phone, with its window at
# (384.5, 542): 0.5 right of and 36.49 above the phone's centre.
PHONE_W, PHONE_H = 532, 758


def phone():
    w, h = PHONE_W, PHONE_H
    surf, cr = S.canvas(w, h)
    bw, bh = w - 8, h - 10
    # the same shell as the other phone, moved to centre its bezels on the window; its top
    # 2 lower (its bottom in place) so the rim stays whole on the canvas
    cr.save()
    cr.translate(5.5, 2)
    S.phone_shell(cr, w - 8, h - 2)
    cr.restore()
    wx = w / 2 + (WIN_CX - 384) - WIN_W / 2
    wy = h / 2 - (WIN_CY - 505.51) - WIN_H / 2
    S.rounded_rect(cr, wx - 7, wy - 7, WIN_W + 14, WIN_H + 14, WIN_R + 7)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.fill()
    S.rounded_rect(cr, wx - 4, wy - 4, WIN_W + 8, WIN_H + 8, WIN_R + 4)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.fill()
    cr.set_operator(cairo.OPERATOR_CLEAR)
    window_path(cr, wx, wy)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_OVER)
    # speaker and home button
    cx = w / 2
    ty = wy / 2 + 2
    S.rounded_rect(cr, cx - 46, ty - 6, 92, 12, 6)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.fill()
    # the camera rhinestones either side of the speaker, as on the other phone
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
    by = wy + WIN_H + (bh - (wy + WIN_H)) / 2
    cr.arc(cx, by, 38, 0, 2 * math.pi)
    rg = cairo.RadialGradient(cx - 12, by - 14, 4, cx, by, 38)
    rg.add_color_stop_rgb(0, *S.rgb(S.WHITE))
    rg.add_color_stop_rgb(1, *S.rgb(S.LILAC_LIGHT))
    cr.set_source(rg)
    cr.fill_preserve()
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.stroke()
    S.heart_path(cr, cx, by + 2, 32)
    cr.set_source_rgb(*S.rgb(S.HOT_PINK))
    cr.fill()
    S.save_png(S.to_image(surf), "Run_Phone.png")


def screen_up():
    """"Run_screen_up.png": the glass over the window (449 x 571 at (384.5, 542)): a soft
    shade along the top edge and a faint diagonal glint; the run stays clearly visible."""
    surf, cr = S.canvas(WIN_W, WIN_H)
    window_path(cr, 0, 0)
    cr.clip()
    cr.set_source(S.vgradient(0, 26, S.SHADOW, S.SHADOW, 0.25, 0.0))
    cr.rectangle(0, 0, WIN_W, 26)
    cr.fill()
    cr.move_to(0, WIN_H * 0.30)
    cr.line_to(WIN_W * 0.30, 0)
    cr.line_to(WIN_W * 0.40, 0)
    cr.line_to(0, WIN_H * 0.38)
    cr.close_path()
    cr.set_source_rgba(1, 1, 1, 0.14)
    cr.fill()
    S.save_png(S.to_image(surf), "Run_screen_up.png")


# --------------------------------------------------------------------------- the princess
# Body space: the body is 130 x 150 (y up in the game, y down in the pictures). The game
# registers every part to the body's top edge:
#   back hair  centre (W/2, H - h/2): a 110 x 90 canvas hanging from the top
#   back hand  anchor (0, 0.5) at (W/2 + 17, H - h/2 - 7): a 40 x 110 canvas whose top is 7
#              below the body's top; the pivot (its left middle) is the shoulder, 62 below
#   front hand anchor (0.1, 0.5) at (W/2 - 20, H - h/2 - 3): 40 x 110, top 3 below the top
#   legs       anchor (0.5, 1) at (W/2 - 20, H) and (W/2 + 10, H): 30 x 150, as tall as the
#              body, feet at the bottom; they slide 60 to either side, so their tops (40 above
#              the feet) stay under the skirt, which is 128 wide from 22 to 62 above the feet
#   shadow     centre (W/2, h/2 - 10): its bottom 10 below the feet
HAIR = (255, 204, 72)
HAIR_DARK = (226, 160, 40)
SKIN = (255, 222, 196)
ARM_W, ARM_H = 40, 110
LEG_W = 30


def body():
    w, h = BODY_W, BODY_H
    surf, cr = S.canvas(w, h)
    # skirt: a bell from the waist (y 62 from the top) to the hem (y 128)
    cx = w / 2
    cr.move_to(cx - 26, 62)
    cr.curve_to(cx - 40, 90, cx - 62, 110, cx - 64, 128)
    cr.curve_to(cx - 20, 136, cx + 20, 136, cx + 64, 128)
    cr.curve_to(cx + 62, 110, cx + 40, 90, cx + 26, 62)
    cr.close_path()
    cr.set_source(S.vgradient(62, 134, S.PINK, S.HOT_PINK))
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.stroke()
    # a ruffle along the hem
    for k in range(-5, 6):
        cr.arc(cx + k * 11.5, 129, 6, 0, math.pi)
    cr.set_source_rgb(*S.rgb(S.PINK_LIGHT))
    cr.fill()
    # bodice
    S.rounded_rect(cr, cx - 24, 50, 48, 22, 8)
    cr.set_source_rgb(*S.rgb(S.LILAC))
    cr.fill()
    S.heart_path(cr, cx + 4, 60, 12)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.fill()
    # head (facing right, the way she runs) and hair
    hx, hy = cx + 4, 30
    cr.arc(hx, hy, 21, 0, 2 * math.pi)
    cr.set_source_rgb(*S.rgb(SKIN))
    cr.fill()
    cr.arc(hx, hy - 4, 22, math.pi, 2 * math.pi)      # the fringe
    cr.set_source_rgb(*S.rgb(HAIR))
    cr.fill()
    cr.arc(hx + 9, hy + 1, 3.2, 0, 2 * math.pi)        # eye
    cr.set_source_rgb(*S.rgb(S.PLUM_DARK))
    cr.fill()
    cr.arc(hx + 10, hy, 1.1, 0, 2 * math.pi)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    cr.arc(hx + 6, hy + 9, 4, 0, 2 * math.pi)          # blush
    cr.set_source_rgba(*S.rgb(S.PINK, 0.7))
    cr.fill()
    cr.arc(hx + 13, hy + 10, 5, 0.2 * math.pi, 0.8 * math.pi)   # smile
    cr.set_line_width(2)
    cr.set_source_rgb(*S.rgb(S.ROSE))
    cr.stroke()
    img = S.to_image(surf)
    S.paste_center(img, S.emoji("crown", 30), hx - 2, 8)
    S.save_png(img, "Run_body.png")


def back_hair():
    surf, cr = S.canvas(110, 90)
    cr.move_to(58, 6)
    cr.curve_to(20, 4, 8, 40, 14, 86)
    cr.curve_to(34, 80, 50, 70, 62, 52)
    cr.curve_to(80, 40, 86, 16, 58, 6)
    cr.close_path()
    cr.set_source(S.vgradient(0, 90, HAIR, HAIR_DARK))
    cr.fill()
    S.save_png(S.to_image(surf), "Run_back_hair.png")


def arm(name, sleeve):
    """An arm hanging from its pivot (the canvas's left middle, or 10 % in) to a hand."""
    surf, cr = S.canvas(ARM_W, ARM_H)
    px0 = 4 if name == "Run_up_hand.png" else 2
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(px0 + 4, 58)
    cr.line_to(22, 92)
    cr.set_line_width(11)
    cr.set_source_rgb(*S.rgb(SKIN))
    cr.stroke()
    cr.arc(px0 + 6, 60, 8, 0, 2 * math.pi)            # puffed sleeve over the shoulder
    cr.set_source_rgb(*S.rgb(sleeve))
    cr.fill()
    cr.arc(23, 94, 6.5, 0, 2 * math.pi)                # hand
    cr.set_source_rgb(*S.rgb(SKIN))
    cr.fill()
    S.save_png(S.to_image(surf), name)


def leg(name, shoe):
    surf, cr = S.canvas(LEG_W, BODY_H)
    cr.rectangle(LEG_W / 2 - 5, BODY_H - 40, 10, 32)
    cr.set_source_rgb(*S.rgb(SKIN))
    cr.fill()
    S.rounded_rect(cr, LEG_W / 2 - 7, BODY_H - 12, 20, 12, 5)   # shoe, toe forward
    cr.set_source_rgb(*S.rgb(shoe))
    cr.fill()
    S.save_png(S.to_image(surf), name)


def shadow():
    surf, cr = S.canvas(110, 20)
    g = cairo.RadialGradient(55, 10, 2, 55, 10, 55)
    g.add_color_stop_rgba(0, *S.rgb(S.SHADOW, 0.35))
    g.add_color_stop_rgba(1, *S.rgb(S.SHADOW, 0.0))
    cr.save()
    cr.translate(55, 10)
    cr.scale(1, 10 / 55)
    cr.translate(-55, -10)
    cr.arc(55, 10, 55, 0, 2 * math.pi)
    cr.restore()
    cr.set_source(g)
    cr.fill()
    S.save_png(S.to_image(surf), "Run_shadow.png")


def hit_box():
    """"RunPrincess.png": never seen (under the scenery); its box is the princess's reach."""
    S.save_png(Image.new("RGBA", (BODY_W, BODY_H), (255, 255, 255, 255)), "RunPrincess.png")


# --------------------------------------------------------------------------- objects, sparkle, sound

def objects():
    for n, name in enumerate(OBJECTS, start=1):
        S.save_png(S.outline(S.emoji(name, OBJECT - 8), 4, S.WHITE), f"Run_Object{n}.png")


def collect_sparkle():
    """"correct01.plist": where something is collected, 0.2 s of golden sparkles bursting
    out, gone within 0.8 s (finite, so the game removes it when it is done)."""
    params = {
        "maxParticles": 30,
        "duration": 0.2,
        "emitterType": 0,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 160.0, "speedVariance": 50.0,
        "particleLifespan": 0.5, "particleLifespanVariance": 0.1,
        "sourcePositionVariancex": 12.0, "sourcePositionVariancey": 12.0,
        "radialAcceleration": -100.0,
        "startParticleSize": 36.0, "startParticleSizeVariance": 8.0,
        "finishParticleSize": 10.0, "finishParticleSizeVariance": 4.0,
        "rotationEnd": 180.0, "rotationEndVariance": 90.0,
        "blendFuncSource": S.GL_SRC_ALPHA,
        "blendFuncDestination": S.GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": "particle.png",
    }
    params.update(S.color_keys("startColor", S.YELLOW, 1.0))
    params.update({"startColorVarianceGreen": 0.1, "startColorVarianceBlue": 0.3})
    params.update(S.color_keys("finishColor", S.PINK, 0.0))
    S.particle_plist("correct01.plist", params)


def jump_sound():
    """"Jump.mp3": a soft, springy "boing" (0.45 s): a sine gliding up with a gentle wobble."""
    out = S.ctx().tmp("jump.wav")
    S.sox("-n", "-D", "-b", "16", "-c", "1", "-r", RATE, out, "synth", "0.45",
          "sine", "260-720", "sine", "520-1440", "remix", "1v0.8,2v0.2",
          "tremolo", "18", "30", "fade", "q", "0.01", "0.45", "0.25")
    S.mp3(out, "Jump.mp3", normalize_db=-4.0, tail_fade=0.05)


def generate(ctx):
    panorama()
    frame()
    phone()
    screen_up()
    body()
    back_hair()
    arm("Run_back_hand.png", S.LILAC_DARK)
    arm("Run_up_hand.png", S.LILAC)
    leg("Run_right_leg.png", S.ROSE)
    leg("Run_left_leg.png", S.HOT_PINK)
    shadow()
    hit_box()
    objects()
    collect_sparkle()
    jump_sound()
