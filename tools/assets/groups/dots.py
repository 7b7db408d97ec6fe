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
