"""Surprise eggs: the egg in five stages, twelve foil wrappers in three stages each, thirteen
toys with their spoken names, the cheers and "it's", and the crack "Eggcrek.mp3" (also the
castle's delete cue)."""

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


def generate(ctx):
    crack()
