"""The celebration bursts ("Blast1.plist" .. "Blast4.plist", emitted together at the top
centre (384, 1024) when a picture is finished) and the small sparkle "bl.plist" (at a placed
piece), with their white textures; the particle colours tint the textures."""

import math

import cairo

import style as S

# Particle sizes stay at or below the texture's 40 px, so nothing is ever scaled up.
TEX = 40


def confetti_texture():
    """A white confetti strip: 40 x 40 canvas, a 34 x 18 rounded strip with a faint crease."""
    surf, cr = S.canvas(TEX, TEX)
    S.rounded_rect(cr, 3, 11, 34, 18, 4)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    cr.move_to(20, 12)
    cr.line_to(20, 28)
    cr.set_line_width(2)
    cr.set_source_rgba(0.85, 0.85, 0.85, 1)
    cr.stroke()
    S.save_png(S.to_image(surf), "Blast_confetti.png")


def star_texture():
    surf, cr = S.canvas(TEX, TEX)
    S.star_path(cr, TEX / 2, TEX / 2 + 1.5, 19, 8.5, round_tips=2.5)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    S.save_png(S.to_image(surf), "Blast_star.png")


def heart_texture():
    surf, cr = S.canvas(TEX, TEX)
    S.heart_path(cr, TEX / 2, TEX / 2 + 1, 36)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    S.save_png(S.to_image(surf), "Blast_heart.png")


def blast(n, texture, start, variance, finish):
    """One of the four bursts. Emitted at (384, 1024) (the top centre), spread 520 wide, shot
    downwards (angle 270 +- 55) and pulled down by gravity, so the confetti rains over the
    whole screen: with speed 250 and gravity 250 a piece falls 1024 units in about 2 s, its
    life is 2.6 +- 0.6 s, so most leave the bottom edge still visible and the screen is clear
    before the next picture comes 3 s later. The engine emits maxParticles / lifespan per
    second (here ~42/s) for `duration` 1.5 s, ~60 pieces per burst, ~250 for the four."""
    params = {
        "maxParticles": 110,
        "duration": 1.5,
        "emitterType": 0,
        "angle": 270.0, "angleVariance": 55.0,
        "speed": 250.0, "speedVariance": 120.0,
        "particleLifespan": 2.6, "particleLifespanVariance": 0.6,
        "gravityx": 0.0, "gravityy": -250.0,
        "sourcePositionVariancex": 260.0, "sourcePositionVariancey": 10.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 70.0,
        "startParticleSize": 28.0, "startParticleSizeVariance": 8.0,
        "finishParticleSize": 22.0, "finishParticleSizeVariance": 6.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 360.0 * (1 if n % 2 else -1), "rotationEndVariance": 360.0,
        "blendFuncSource": S.GL_SRC_ALPHA,
        "blendFuncDestination": S.GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": texture,
    }
    params.update(S.color_keys("startColor", start, 1.0))
    params.update({f"startColorVariance{k}": v for k, v in
                   zip(("Red", "Green", "Blue", "Alpha"), variance)})
    params.update(S.color_keys("finishColor", finish, 0.35))
    S.particle_plist(f"Blast{n}.plist", params)


def sparkle_burst():
    """"bl.plist": a short twinkle where a piece was placed: 0.3 s of gold-white sparkles in
    every direction, shrinking and fading to pink within ~0.7 s. Normal alpha blending: most
    boards are pale, where an additive glow would wash out to white."""
    params = {
        "maxParticles": 40,
        "duration": 0.3,
        "emitterType": 0,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 170.0, "speedVariance": 60.0,
        "particleLifespan": 0.6, "particleLifespanVariance": 0.2,
        "gravityx": 0.0, "gravityy": -60.0,
        "sourcePositionVariancex": 20.0, "sourcePositionVariancey": 20.0,
        "radialAcceleration": -120.0, "radialAccelVariance": 40.0,
        "startParticleSize": 38.0, "startParticleSizeVariance": 8.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 45.0,
        "rotationEnd": 180.0, "rotationEndVariance": 90.0,
        "blendFuncSource": S.GL_SRC_ALPHA,
        "blendFuncDestination": S.GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": "particle.png",
    }
    params.update(S.color_keys("startColor", S.YELLOW, 1.0))
    params.update({"startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.15,
                   "startColorVarianceBlue": 0.25, "startColorVarianceAlpha": 0.0})
    params.update(S.color_keys("finishColor", S.HOT_PINK, 0.0))
    S.particle_plist("bl.plist", params)


def generate(ctx):
    confetti_texture()
    star_texture()
    heart_texture()
    # four bursts in the palette's families: pink confetti, golden stars, sky-and-mint
    # confetti, lilac-and-pink hearts (start colour +- variance per channel, 0..1)
    blast(1, "Blast_confetti.png", S.HOT_PINK, (0.05, 0.25, 0.2, 0.0), S.PINK)
    blast(2, "Blast_star.png", S.YELLOW, (0.0, 0.1, 0.2, 0.0), S.ORANGE)
    blast(3, "Blast_confetti.png", (110, 210, 225), (0.15, 0.1, 0.15, 0.0), S.MINT)
    blast(4, "Blast_heart.png", S.LILAC, (0.2, 0.15, 0.05, 0.0), S.PINK)
    sparkle_burst()
