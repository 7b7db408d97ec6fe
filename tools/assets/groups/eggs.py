"""Surprise eggs: the egg in five stages, twelve foil wrappers in three stages each, thirteen
toys with their spoken names, the cheers and "it's", and the crack "Eggcrek.mp3" (also the
castle's delete cue)."""

import math

import cairo
from PIL import Image

import style as S

RATE = str(S.RATE)


def _wav(tag):
    return S.ctx().tmp(tag + ".wav")


def _synth(out, seconds, *spec_and_chain):
    S.sox("-n", "-D", "-b", "16", "-c", "1", "-r", RATE, out, "synth", f"{seconds:.4f}",
          *spec_and_chain)
    return out


# --------------------------------------------------------------------------- sounds

def crack():
    """"Eggcrek.mp3", about 1 s: a sharp crack whose hit is over within the first 0.3 s
    (a bright snap plus two smaller splinters), then a short, soft crumble of shell or stone
    bits dying away. The eggs play it on every tap (the overlapping crumbles stay quiet); the
    castle cuts it at 1 s as its delete cue, which the crumble fills."""
    r = S.rng("Eggcrek.mp3")
    parts = []
    # the snap: a very short band of noise with a low knock under it
    snap = _synth(_wav("crack.snap"), 0.09, "whitenoise", "sinc", "1500-7000",
                  "fade", "l", "0.0005", "0.09", "0.085")
    knock = _synth(_wav("crack.knock"), 0.12, "sine", "180-90", "fade", "l", "0.001", "0.12",
                   "0.11")
    hit = S.mix_wavs(_wav("crack.hit"), [snap, knock], [1.0, 0.6])
    parts.append(hit)
    # two splinters right after the snap, still inside the first 0.3 s
    for i, (t, lo, hi, vol) in enumerate(((0.07, 2500, 8000, 0.55), (0.16, 1800, 6000, 0.4))):
        p = _synth(_wav(f"crack.spl{i}.raw"), 0.04, "whitenoise", "sinc", f"{lo}-{hi}",
                   "fade", "l", "0.0005", "0.04", "0.038")
        q = _wav(f"crack.spl{i}")
        S.sox(p, "-D", q, "pad", f"{t:.3f}", "vol", f"{vol:.3f}")
        parts.append(q)
    # the crumble: many tiny, darker ticks thinning out from 0.3 s to about 0.95 s
    t = 0.28
    for i in range(24):
        t += r.uniform(0.012, 0.04) * (1 + (t - 0.28) * 1.5)
        if t > 0.93:
            break
        lo = r.randint(600, 1400)
        p = _synth(_wav(f"crack.bit{i}.raw"), 0.025, "brownnoise", "sinc", f"{lo}-{lo * 4}",
                   "fade", "l", "0.001", "0.025", "0.022")
        q = _wav(f"crack.bit{i}")
        vol = 2.5 * (1.0 - (t - 0.28) / 0.8) * r.uniform(0.6, 1.0)
        S.sox(p, "-D", q, "pad", f"{t:.3f}", "vol", f"{max(vol, 0.04):.3f}")
        parts.append(q)
    raw = S.mix_wavs(_wav("crack.raw"), parts)
    out = _wav("crack")
    # sox -m scales every input by 1/n: bring the level back, pad to exactly 1 s
    S.sox(raw, "-D", out, "gain", "-n", "-1", "pad", "0", "0.1", "trim", "0", "1.0")
    S.mp3(out, "Eggcrek.mp3", normalize_db=-2.0, tail_fade=0.08)


# --------------------------------------------------------------------------- pictures
# Everything stands at the window centre (384, 512) on the phone's screen (x 158..607,
# y 255..826). The egg is 240 x 310: its box is the egg's tap target. The wrapper is 280 x 350,
# a little larger than the egg on every side, so while it is on, every tap on the egg lands on
# it first. A toy waits behind the egg at scale 0.4: 300 x 300 becomes 120 x 120, well inside
# the egg's lower, wider part. Out of the egg at scale 1.0 it grows to 330 high in its wobble
# and hops 50: its top stays at 512 + 165 + 50 = 727, inside the screen (826).
EGG_W, EGG_H = 240, 310
WRAP_W, WRAP_H = 280, 350
TOY = 300

# (emoji, spoken name): every picture is what its name says
TOYS = [
    ("teddy-bear", "Teddy bear"), ("unicorn", "Unicorn"), ("duck", "Duck"),
    ("dog-face", "Puppy"), ("cat-face", "Kitty"), ("rabbit-face", "Bunny"),
    ("panda", "Panda"), ("butterfly", "Butterfly"), ("robot", "Robot"),
    ("sauropod", "Dinosaur"), ("penguin", "Penguin"), ("frog", "Frog"),
    ("baby-chick", "Chick"),
]
CHEERS = ["Yay!", "Wow!", "Hooray!"]


def egg_path(cr, cx, cy, w, h):
    """An egg outline (narrower at the top) in a w x h box centred at (cx, cy)."""
    rx, top, bottom = w / 2, cy - h / 2, cy + h / 2
    belly = cy + h * 0.12          # the widest line sits below the middle
    cr.move_to(cx, top)
    cr.curve_to(cx + rx * 0.62, top, cx + rx, belly - h * 0.36, cx + rx, belly)
    cr.curve_to(cx + rx, belly + h * 0.26, cx + rx * 0.55, bottom, cx, bottom)
    cr.curve_to(cx - rx * 0.55, bottom, cx - rx, belly + h * 0.26, cx - rx, belly)
    cr.curve_to(cx - rx, belly - h * 0.36, cx - rx * 0.62, top, cx, top)
    cr.close_path()


CHOC = (150, 88, 52)
CHOC_DARK = (96, 52, 30)
CHOC_LIGHT = (205, 140, 92)
INSIDE = (255, 246, 226)


def crack_points(stage):
    """The zig-zag crack across the egg, growing from the left with the stage (2..5)."""
    xs = [8, 40, 70, 100, 128, 158, 188, 214, 232]
    ys = [150, 128, 160, 130, 162, 132, 158, 130, 150]
    count = {2: 3, 3: 5, 4: 7, 5: 9}[stage]
    return list(zip(xs, ys))[:count]


def egg(stage):
    """"egg<stage>.png": a glossy chocolate egg; from stage 2 a crack runs further across it,
    and at stage 5 the top half lifts a little and light from inside shines through."""
    surf, cr = S.canvas(EGG_W, EGG_H)
    cx, cy = EGG_W / 2, EGG_H / 2
    egg_path(cr, cx, cy, EGG_W - 8, EGG_H - 8)
    g = cairo.RadialGradient(cx - 40, cy - 70, 10, cx, cy, EGG_H * 0.6)
    g.add_color_stop_rgb(0, *S.rgb(CHOC_LIGHT))
    g.add_color_stop_rgb(0.55, *S.rgb(CHOC))
    g.add_color_stop_rgb(1, *S.rgb(CHOC_DARK))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(5)
    cr.set_source_rgb(*S.rgb(CHOC_DARK))
    cr.stroke()
    # the shine
    cr.save()
    cr.translate(cx - 55, cy - 70)
    cr.rotate(-0.5)
    cr.scale(22, 48)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.fill()
    if stage >= 2:
        # the crack and its light stay on the egg: they end at its outline
        cr.save()
        egg_path(cr, cx, cy, EGG_W - 8, EGG_H - 8)
        cr.clip()
        pts = crack_points(stage)
        if stage == 5:
            # light through the gap: a glowing band along the crack
            cr.move_to(*pts[0])
            for p in pts[1:]:
                cr.line_to(*p)
            cr.set_line_width(22)
            cr.set_line_join(cairo.LINE_JOIN_ROUND)
            cr.set_source_rgba(*S.rgb(S.YELLOW_LIGHT, 0.9))
            cr.stroke()
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        cr.set_line_join(cairo.LINE_JOIN_MITER)
        cr.set_line_width(9 if stage == 5 else 7)
        cr.set_source_rgb(*S.rgb(INSIDE))
        cr.stroke_preserve()
        cr.set_line_width(3)
        cr.set_source_rgb(*S.rgb(CHOC_DARK))
        cr.stroke()
        # small side cracks from the later stages
        if stage >= 4:
            for (x, y), (dx, dy) in zip(pts[2::3], ((10, -26), (-12, 24), (14, -22))):
                cr.move_to(x, y)
                cr.line_to(x + dx, y + dy)
            cr.set_line_width(3)
            cr.set_source_rgb(*S.rgb(CHOC_DARK))
            cr.stroke()
        cr.restore()
    S.save_png(S.to_image(surf), f"egg{stage}.png")


# twelve foil designs: (fill, light, dark, pattern)
FOILS = [
    (S.PINK, S.PINK_LIGHT, S.ROSE, "hearts"),
    (S.LILAC, S.LILAC_LIGHT, S.LILAC_DARK, "stars"),
    (S.MINT, S.MINT_LIGHT, S.MINT_DARK, "dots"),
    (S.YELLOW, S.YELLOW_LIGHT, S.ORANGE, "stars"),
    (S.SKY, S.SKY_LIGHT, S.SKY_DARK, "hearts"),
    (S.HOT_PINK, S.PINK, S.ROSE, "dots"),
    ((200, 205, 220), (240, 242, 250), (130, 136, 160), "stars"),
    (S.ORANGE, S.YELLOW_LIGHT, (214, 110, 40), "hearts"),
    (S.LILAC, S.PINK_LIGHT, S.LILAC_DARK, "stripes"),
    (S.MINT, S.SKY_LIGHT, S.MINT_DARK, "stars"),
    (S.PINK, S.YELLOW_LIGHT, S.ROSE, "stripes"),
    (S.SKY, S.MINT_LIGHT, S.SKY_DARK, "dots"),
]


def tear_clip(cr, level, seed):
    """Clips to what is left of a wrapper torn across at `level` (0..1 from the top): a jagged
    edge with seeded teeth, everything below it kept."""
    r = S.rng(seed)
    y0 = WRAP_H * level
    cr.move_to(0, WRAP_H)
    cr.line_to(0, y0 + r.uniform(-8, 8))
    x = 0.0
    while x < WRAP_W:
        x += r.uniform(18, 30)
        cr.line_to(min(x, WRAP_W), y0 + r.uniform(-16, 16))
    cr.line_to(WRAP_W, WRAP_H)
    cr.close_path()
    cr.clip()


def wrapper(n, stage):
    """"wrapper<n>of<stage>.png": a shiny foil around the egg with its design; stage 2 is torn
    off above a third of its height, stage 3 above two thirds (the egg shows above it)."""
    fill, light, dark, pattern = FOILS[n - 1]
    surf, cr = S.canvas(WRAP_W, WRAP_H)
    cx, cy = WRAP_W / 2, WRAP_H / 2
    if stage > 1:
        tear_clip(cr, {2: 0.33, 3: 0.66}[stage], f"wrapper{n}of{stage}.png")
    egg_path(cr, cx, cy, WRAP_W - 8, WRAP_H - 8)
    g = cairo.LinearGradient(0, 0, WRAP_W, WRAP_H)
    g.add_color_stop_rgb(0, *S.rgb(light))
    g.add_color_stop_rgb(0.45, *S.rgb(fill))
    g.add_color_stop_rgb(0.7, *S.rgb(S.mix(fill, S.WHITE, 0.35)))
    g.add_color_stop_rgb(1, *S.rgb(dark))
    cr.set_source(g)
    cr.fill_preserve()
    cr.save()
    cr.clip_preserve()
    # foil crinkles: thin light and dark streaks
    r = S.rng(f"foil{n}")
    for _ in range(16):
        x = r.uniform(0, WRAP_W)
        cr.move_to(x, 0)
        cr.line_to(x + r.uniform(-50, 50), WRAP_H)
        cr.set_line_width(r.uniform(2, 5))
        cr.set_source_rgba(1, 1, 1, 0.25) if r.random() < 0.6 else \
            cr.set_source_rgba(*S.rgb(dark, 0.18))
        cr.stroke()
    # the pattern
    cr.set_source_rgba(1, 1, 1, 0.8)
    if pattern == "stripes":
        for k in range(-6, 12):
            cr.move_to(k * 40, 0)
            cr.line_to(k * 40 + 160, WRAP_H)
            cr.line_to(k * 40 + 178, WRAP_H)
            cr.line_to(k * 40 + 18, 0)
            cr.close_path()
        cr.set_source_rgba(1, 1, 1, 0.45)
        cr.fill()
    else:
        for j, y in enumerate(range(30, WRAP_H, 52)):
            for x in range(30 + (j % 2) * 28, WRAP_W, 56):
                if pattern == "hearts":
                    S.heart_path(cr, x, y, 24)
                elif pattern == "stars":
                    S.star_path(cr, x, y, 13, 6, round_tips=1.5)
                else:
                    cr.arc(x, y, 8, 0, 2 * math.pi)
                cr.fill()
    # a glossy band across the middle
    cr.rectangle(0, cy - 12, WRAP_W, 24)
    cr.set_source_rgba(*S.rgb(light, 0.6))
    cr.fill()
    cr.restore()
    cr.new_path()
    egg_path(cr, cx, cy, WRAP_W - 8, WRAP_H - 8)
    cr.set_line_width(5)
    cr.set_source_rgb(*S.rgb(dark))
    cr.stroke()
    img = S.to_image(surf)
    if stage == 1:
        # a question-mark seal on the front: what is inside?
        seal = S.glossy_button(86, fill=S.WHITE, icon=S.text_image("?", S.FONT_READ, 58, dark,
                                                                     S.WHITE, 0))
        S.paste_center(img, seal, cx, cy + 30)
    S.save_png(img, f"wrapper{n}of{stage}.png")


def toy(n):
    name, _ = TOYS[n - 1]
    art = S.outline(S.emoji(name, TOY - 16), 8, S.WHITE)
    canvas = Image.new("RGBA", (TOY, TOY), (0, 0, 0, 0))
    S.paste_center(canvas, art, TOY / 2, TOY / 2)
    S.save_png(canvas, f"toy{n}.png")


def fitted_voice(text, name, limit):
    """S.voice, spoken just fast enough to last at most `limit` seconds: the game cuts every
    word at the end of its cue, and a cut word is no word."""
    return S.voice(text, name, max_seconds=limit)


def voices():
    """The words after the toy comes out, each inside its cue: a cheer (cue 0.76 s), "it's"
    (0.44 s) and the toy's name (1.02 s), each a little shorter than its cue."""
    for i, cheer in enumerate(CHEERS, start=1):
        fitted_voice(cheer, f"Possitev_{i}.mp3", 0.7)
    fitted_voice("It's", "it_s.mp3", 0.4)
    for n, (_, name) in enumerate(TOYS, start=1):
        fitted_voice(name, f"Toy_{n}.mp3", 1.0)


def generate(ctx):
    crack()
    for stage in range(1, 6):
        egg(stage)
    for n in range(1, 13):
        for stage in range(1, 4):
            wrapper(n, stage)
    for n in range(1, 14):
        toy(n)
    voices()
