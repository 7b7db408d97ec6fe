"""Art and sound that the painting activities share with others: the delete and done buttons
(the cake uses them, so does the castle), the scratching loop and the eating crunch (the cake's
bites, the pony's meal)."""

import style as S


def _wav(tag):
    return S.ctx().tmp(tag + ".wav")


def _tick(size):
    """A bold white tick with a plum edge (the emoji's purple tick is lost on green)."""
    surf, cr = S.canvas(size, size)
    cr.set_line_cap(1)
    cr.set_line_join(1)
    for lw, col in ((size * 0.26, S.PLUM), (size * 0.16, S.WHITE)):
        cr.set_line_width(lw)
        cr.set_source_rgb(*S.rgb(col))
        cr.move_to(size * 0.2, size * 0.52)
        cr.line_to(size * 0.42, size * 0.74)
        cr.line_to(size * 0.8, size * 0.28)
        cr.stroke()
    return S.to_image(surf)


def buttons():
    # 60 x 60 at most: the castle lays its delete and done buttons into a 60-unit corner, and the
    # cake shows them beside its plate; red bin "throw it away", green tick "finished"
    S.save_png(S.glossy_button(60, S.ROSE, icon="wastebasket", icon_scale=0.66), "Castle_delete.png")
    S.save_png(S.glossy_button(60, S.MINT_DARK, icon=_tick(64), icon_scale=0.62), "Castle_done.png")


def scratch_loop():
    """A soft, dry scritch-scratch that loops without a seam: band-passed noise shaped by a
    rubbing rhythm (four strokes a second) whose envelope is periodic over the file, so the
    end meets the start. 1 s long."""
    noise = _wav("write.noise")
    S.sox("-n", "-D", "-b", "16", "-c", "1", "-r", str(S.RATE), noise, "synth", "1.0",
          "pinknoise", "sinc", "1500-6000", "tremolo", "4", "70")
    S.mp3(noise, "write_snd.mp3", trim_start=False, normalize_db=-9.0)


def crunch():
    """About one second of crunching: three bites of crackly noise with a short low thump each,
    fading out; ends within 1.1 s."""
    parts = []
    for i, (at, length) in enumerate(((0.0, 0.22), (0.32, 0.2), (0.62, 0.3))):
        grit = _wav(f"mom_eat.grit{i}")
        S.sox("-n", "-D", "-b", "16", "-c", "1", "-r", str(S.RATE), grit, "synth", f"{length:.2f}",
              "brownnoise", "synth", f"{length:.2f}", "square", "amod", f"{38 + 9 * i}", "sinc",
              "500-5000", "fade", "q", "0.005", f"{length:.2f}", f"{length * 0.8:.2f}",
              "pad", f"{at:.2f}")
        thump = _wav(f"mom_eat.thump{i}")
        S.sox("-n", "-D", "-b", "16", "-c", "1", "-r", str(S.RATE), thump, "synth", "0.08",
              "sine", "140-60", "fade", "q", "0.002", "0.08", "0.07", "vol", "0.6",
              "pad", f"{at:.2f}")
        parts += [grit, thump]
    mixed = S.mix_wavs(_wav("mom_eat.mix"), parts)
    trimmed = _wav("mom_eat.trim")
    S.sox(mixed, "-D", trimmed, "trim", "0", "1.0")
    S.mp3(trimmed, "mom_eat.mp3", normalize_db=-3.0, tail_fade=0.15)


def generate(ctx):
    buttons()
    scratch_loop()
    crunch()
    ctx.credit("Sounds", "The scratching loop and the crunch are sox noise synthesis.")
