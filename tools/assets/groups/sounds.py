"""The shared sounds: the background music loop, the tap, the title jingle, applause, the
right and wrong answer cues, the sparkle and the medal jingle. Everything is synthesised
(soft sines and triangles, filtered noise for claps): short, gentle, never a harsh buzzer."""

import style as S

RATE = str(S.RATE)


def _wav(tag):
    return S.ctx().tmp(tag + ".wav")


def _synth(out, seconds, *spec_and_chain):
    S.sox("-n", "-D", "-b", "16", "-c", "1", "-r", RATE, out, "synth", f"{seconds:.4f}",
          *spec_and_chain)
    return out


# --------------------------------------------------------------------------- music
# "music_game.mp3" loops behind the menus and most activities at volume 0.1, so it must be
# calm, in one key, without sudden peaks, and about a minute long so it does not nag: a
# music-box melody in C major at 96 beats per minute, 24 bars of 4 beats = 60 s, over soft
# whole-bar chords and a plucked bass. The last bar resolves to C and ends on a rest so the
# loop point is seamless.

TEMPO = 96

A1 = [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1),
      ("A5", 1), ("G5", 1), ("E5", 2),
      ("F5", 1), ("A5", 1), ("G5", 1), ("E5", 1),
      ("D5", 2), ("G4", 2)]
A2 = [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1),
      ("A5", 1), ("C6", 1), ("D6", 2),
      ("C6", 1), ("A5", 1), ("G5", 1), ("E5", 1),
      ("C5", 3), (None, 1)]
B1 = [("F5", 0.5), ("G5", 0.5), ("A5", 1), ("A5", 1), ("C6", 1),
      ("G5", 1), ("E5", 1), ("C5", 2),
      ("D5", 0.5), ("E5", 0.5), ("F5", 1), ("F5", 1), ("A5", 1),
      ("G5", 3), (None, 1)]
B2 = [("F5", 0.5), ("G5", 0.5), ("A5", 1), ("C6", 1), ("A5", 1),
      ("G5", 1), ("E5", 1), ("G5", 2),
      ("D5", 1), ("E5", 1), ("F5", 1), ("D5", 1),
      ("C5", 3), (None, 1)]
MELODY = A1 + A2 + B1 + B2 + A1 + A2

CHORDS_A1 = ["C", "Am", "F", "G"]
CHORDS_A2 = ["C", "F", "Am", "C"]
CHORDS_B1 = ["F", "C", "Dm", "G"]
CHORDS_B2 = ["F", "C", "G", "C"]
CHORDS = CHORDS_A1 + CHORDS_A2 + CHORDS_B1 + CHORDS_B2 + CHORDS_A1 + CHORDS_A2

TRIADS = {"C": ("C4", "E4", "G4"), "Am": ("A3", "C4", "E4"), "F": ("F3", "A3", "C4"),
          "G": ("G3", "B3", "D4"), "Dm": ("D4", "F4", "A4")}
ROOTS = {"C": ("C3", "G2"), "Am": ("A2", "E2"), "F": ("F2", "C3"), "G": ("G2", "D3"),
         "Dm": ("D3", "A2")}


def music():
    pad = [(TRIADS[c], 4) for c in CHORDS]
    bass = []
    for c in CHORDS:
        root, fifth = ROOTS[c]
        bass += [(root, 2), (fifth, 2)]
    # a glockenspiel sprinkle an octave up on the last 8 bars (the repeat of A), for variety
    sprinkle = [(None, 64)]
    for n, beats in A1 + A2:
        up = None if n is None else n[:-1] + str(int(n[-1]) + 1)
        sprinkle.append((up if beats >= 1 else None, beats))
    S.tune("music_game.mp3", MELODY, tempo=TEMPO, wave="triangle", melody_volume=0.75,
           bass=bass, bass_volume=0.5,
           parts=[dict(notes=pad, wave="sine", volume=0.22, attack=0.4, release_k=0.35,
                       octave_mix=0.0),
                  dict(notes=sprinkle, wave="sine", volume=0.18, attack=0.005, release_k=0.9,
                       octave_mix=0.3)],
           reverb=True, tail_fade=0.3, normalize_db=-4.0)


# --------------------------------------------------------------------------- effects

def tap():
    """A soft, round "pop" (70 ms): a quick upward sine glide with a fast decay."""
    S.effect("Tap_Sound.mp3", "fade", "q", "0.003", "0.07", "0.06", "lowpass", "3000",
             duration=0.07, synth=["sine", "520-980"], normalize_db=-5.0)


def _chime(out, notes, step, ring=0.9, volume=0.9, wave="sine"):
    """Notes struck one after another `step` seconds apart, each ringing `ring` seconds."""
    parts = []
    for i, n in enumerate(notes):
        p = _wav(f"{out.stem}.n{i}")
        f = S.note_freq(n)
        S.sox("-n", "-D", "-b", "16", "-r", RATE, p, "synth", f"{ring:.3f}",
              wave, f"{f:.3f}", "sine", f"{f * 2.01:.3f}", "sine", f"{f * 3.0:.3f}",
              "remix", "1v0.7,2v0.22,3v0.08", "fade", "q", "0.004", f"{ring:.3f}",
              f"{ring * 0.95:.3f}", "pad", f"{i * step:.3f}", "vol", f"{volume:.3f}")
        parts.append(p)
    S.mix_wavs(out, parts)
    return out


def title_sound():
    """The title's jingle: a rising harp-like glissando that lands on a bright chord, with a
    warm voice saying the game's name over it."""
    chime = _chime(_wav("title.chime"), ["C5", "E5", "G5", "C6", "E6", "G6", "C7"], 0.07,
                   ring=1.2)
    chord = _chime(_wav("title.chord"), ["C6", "E6", "G6"], 0.0, ring=1.4, volume=0.6)
    chord_late = _wav("title.chord.late")
    S.sox(chord, "-D", chord_late, "pad", "0.5")
    voice = _wav("title.voice")
    S.sox(S.speak("Tiara!", "title"), "-D", voice, "gain", "-n", "-2", "pad", "0.45")
    mixed = _wav("title.mix")
    S.sox("-m", "-v", "0.8", chime, "-v", "0.6", chord_late, "-v", "1.3", voice, "-D", mixed,
          "reverb", "30", "50", "50", "remix", "-")
    S.mp3(mixed, "Tital_sound.mp3", normalize_db=-1.0, tail_fade=0.3)


def clap():
    """Applause for a finished picture (~2.3 s): many short filtered-noise claps at seeded
    random times, crowding at the start and thinning out, plus a happy rising "ta-da"."""
    r = S.rng("effect_clap.mp3")
    kinds = []
    for k, (lo, hi) in enumerate(((900, 2400), (1200, 3200), (700, 2000))):
        p = _wav(f"clap.kind{k}")
        _synth(p, 0.04, "pinknoise", "sinc", f"{lo}-{hi}", "fade", "l", "0.001", "0.04",
               "0.037")
        kinds.append(p)
    claps = []
    t = 0.0
    for i in range(58):
        t += r.uniform(0.015, 0.05) * (1 + t * 0.7)
        if t > 2.1:
            break
        p = _wav(f"clap.{i}")
        vol = max(0.25, 1.0 - t * 0.35) * r.uniform(0.6, 1.0)
        S.sox(r.choice(kinds), "-D", p, "pad", f"{t:.3f}", "vol", f"{vol:.3f}")
        claps.append(p)
    crowd_raw = S.mix_wavs(_wav("clap.crowd.raw"), claps)
    crowd = _wav("clap.crowd")   # sox -m scales each of the many inputs by 1/n: restore level
    S.sox(crowd_raw, "-D", crowd, "gain", "-n", "-3")
    tada = _chime(_wav("clap.tada"), ["G5", "C6", "E6", "G6"], 0.09, ring=1.0, volume=0.5)
    mixed = _wav("clap.mix")
    # the claps are peaky: a gentle compressor brings their loudness up to the other cues'
    S.sox("-m", "-v", "1.0", crowd, "-v", "0.35", tada, "-D", mixed, "reverb", "20", "50", "40",
          "remix", "-", "compand", "0.003,0.12", "6:-60,-40,-12", "-3", "-90", "0.01")
    S.mp3(mixed, "effect_clap.mp3", normalize_db=-2.0, tail_fade=0.4)


def right_answer():
    """Two bright notes rising a fourth (E6 -> A6) with a sparkle on top: "yes!"."""
    out = _chime(_wav("right"), ["E6", "A6", "E7"], 0.11, ring=0.55, volume=0.9)
    S.mp3(out, "right_answer.mp3", normalize_db=-3.0, tail_fade=0.1)


def wrong_answer():
    """A soft, friendly "uh-oh": two round low notes falling a third (G4 -> E4), muted,
    no buzz, quieter than the right-answer cue, so a miss never feels like a scolding."""
    a, b = _wav("wrong.a"), _wav("wrong.b")
    _synth(a, 0.2, "sine", "392", "sine", "784", "remix", "1v0.85,2v0.15",
           "fade", "q", "0.01", "0.2", "0.12")
    _synth(b, 0.34, "sine", "329.63", "sine", "659.26", "remix", "1v0.85,2v0.15",
           "fade", "q", "0.01", "0.34", "0.28", "pad", "0.2")
    out = _wav("wrong")
    S.sox("-m", a, b, "-D", out, "lowpass", "1800")
    S.mp3(out, "wrong_answer.mp3", normalize_db=-9.0, tail_fade=0.05)


def sparkle():
    """A quick twinkle: five high bell notes tumbling down and up (0.6 s)."""
    out = _chime(_wav("sparkle"), ["E7", "B6", "G#6", "B6", "E7"], 0.06, ring=0.35,
                 volume=0.8)
    S.mp3(out, "object_tap_sparkle.mp3", normalize_db=-4.0, tail_fade=0.1)


def medal():
    """A small fanfare for a medal (~1.6 s): a rising arpeggio, then a held major chord."""
    run = _chime(_wav("medal.run"), ["C5", "E5", "G5", "C6"], 0.12, ring=0.5, volume=0.8,
                 wave="triangle")
    chord = _chime(_wav("medal.chord"), ["C5", "E5", "G5", "C6", "E6"], 0.0, ring=1.1,
                   volume=0.5, wave="triangle")
    late = _wav("medal.chord.late")
    S.sox(chord, "-D", late, "pad", "0.48")
    twinkle = _chime(_wav("medal.tw"), ["G6", "C7", "E7"], 0.05, ring=0.4, volume=0.4)
    tw_late = _wav("medal.tw.late")
    S.sox(twinkle, "-D", tw_late, "pad", "0.6")
    out = _wav("medal")
    S.sox("-m", run, late, tw_late, "-D", out, "reverb", "25", "50", "50", "remix", "-")
    S.mp3(out, "getMedal2.mp3", normalize_db=-2.0, tail_fade=0.3)


def voice_credits(ctx):
    """Every voice of the game comes from style.voice / style.speak: Festival with the CMU
    Arctic "slt" HTS voice and the CMU lexicon."""
    S.license_text("festvox-us-slt-hts.txt",
                   open("/usr/share/doc/festvox-us-slt-hts/copyright", encoding="utf-8").read())
    S.license_text("festlex-cmu.txt",
                   open("/usr/share/doc/festlex-cmu/copyright", encoding="utf-8").read())
    ctx.credit("Sounds", "Every voice is spoken by the Festival speech synthesis system "
               "(University of Edinburgh; Debian package festival) with the CMU Arctic \"slt\" "
               "HTS voice (Carnegie Mellon University and Nagoya Institute of Technology, free "
               "licence; Debian package festvox-us-slt-hts; LICENSES/festvox-us-slt-hts.txt) "
               "and the CMU lexicon's pronunciations (festlex-cmu; LICENSES/festlex-cmu.txt); "
               "sox trims and evens them.")


def generate(ctx):
    voice_credits(ctx)
    S.recogniser_carrier()
    music()
    tap()
    title_sound()
    clap()
    right_answer()
    wrong_answer()
    sparkle()
    medal()
