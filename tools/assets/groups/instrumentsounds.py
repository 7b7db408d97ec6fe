"""The instruments' sounds, all in C major at A4 = 440 Hz (equal temperament), "1" the lowest on
every instrument, each note starting at its first sample:

- "Level_key1..8.mp3": a toy metallophone, C5 .. C6 (partials 1, 2.76 and 5.4 with a mallet
  click, about 1.2 s);
- "Piano_white1..8.mp3" C4 .. C5 and "Piano_black1..5.mp3" C#4 D#4 F#4 G#4 A#4 (a hammer
  attack over decaying harmonics, about 1.5 s);
- "Trumpet_1..8.mp3": a soft toy trumpet, C4 .. C5 (40 ms attack, a late gentle vibrato,
  nothing above 2.5 kHz, 0.65 s);
- "Guitar_Tar1..8.mp3": plucked strings in open C (C3 E3 G3 C4 E4 G4 C5 E5), so any sweep
  across them is a chord;
- "Guitar_1..8.mp3": strummed chords C Dm Em F G Am G7 C';
- "Drum_key1..8.mp3": crash, snare, closed hi-hat, tom (G3), kick (C2, with a click and its
  second harmonic so phone speakers carry it), tambourine, cowbell, floor tom (C3);
- "KeyMusic1..5.mp3": Ode to Joy, Jingle Bells, Brahms' Lullaby, This Old Man and Frere
  Jacques (all public domain, none of them among the rhymes), played from the piano notes
  above with a soft left hand.

Notes peak at -12 dBFS, so that a chord of several never clips in the mixer (it sums without a
limiter); the tunes peak at -1 dBFS (the game plays them at music volume 0.1 or 0.2).

Every tone is computed sample by sample here (no sox synth): a partial's frequency is exactly
its note's, which the pitch test over the generated files checks to within 3 cents.
"""

import math
import struct
import wave

import style as S

RATE = S.RATE
NOTE_PEAK_DB = -12.0
TUNE_PEAK_DB = -1.0


def _write(samples, tag):
    """Writes float samples (any scale) as a 16-bit mono WAV, peak-normalised to 0.9."""
    peak = max(1e-9, max(abs(x) for x in samples))
    k = 0.9 * 32767 / peak
    path = S.ctx().tmp(tag + ".wav")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(x * k))) for x in samples))
    return path


def _save_note(samples, name, peak_db=NOTE_PEAK_DB):
    S.mp3(_write(samples, name), name, trim_start=False, normalize_db=peak_db)


def _partials(seconds, parts, attack=0.003):
    """Sum of sines: parts = [(frequency, amplitude, decay per second)], a short linear attack
    so the first sample is silence and not a click."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for f, amp, decay in parts:
        if f >= RATE / 2 - 200:
            continue
        w = 2 * math.pi * f / RATE
        g = math.exp(-decay / RATE)
        env = amp
        # a rotating phasor is far quicker than sin() per sample and stays exact in pitch
        c, s = math.cos(w), math.sin(w)
        re, im = 1.0, 0.0
        for i in range(n):
            out[i] += env * im
            re, im = re * c - im * s, re * s + im * c
            env *= g
    a = max(1, int(attack * RATE))
    for i in range(min(a, n)):
        out[i] *= i / a
    # a short fade at the end, so a note cut by the file's end does not click
    f = min(n, int(0.03 * RATE))
    for i in range(f):
        out[n - 1 - i] *= i / f
    return out


def _noise(seconds, seed, decay, lowpass=0.0, highpass=0.0):
    """Decaying white noise through a one-pole low-pass and/or high-pass (coefficients 0..1)."""
    r = S.rng(seed)
    n = int(seconds * RATE)
    out = []
    lp = hp_in = hp_out = 0.0
    g = math.exp(-decay / RATE)
    env = 1.0
    for _ in range(n):
        x = r.uniform(-1, 1)
        if lowpass:
            lp += lowpass * (x - lp)
            x = lp
        if highpass:
            y = highpass * (hp_out + x - hp_in)
            hp_in, hp_out = x, y
            x = y
        out.append(x * env)
        env *= g
    return out


def _mix(*layers):
    n = max(len(l) for l, _ in layers)
    out = [0.0] * n
    for l, v in layers:
        for i, x in enumerate(l):
            out[i] += v * x
    return out


def _pad(samples, seconds):
    return [0.0] * int(seconds * RATE) + samples


# --------------------------------------------------------------------------- instruments

C_MAJOR_UP = ["C", "D", "E", "F", "G", "A", "B"]


def scale(octave):
    """The eight notes of C major from C<octave> to C<octave+1>."""
    return [f"{n}{octave}" for n in C_MAJOR_UP] + [f"C{octave + 1}"]


def metallophone(note):
    f = S.note_freq(note)
    tone = _partials(1.2, [(f, 1.0, 3.2), (2.76 * f, 0.35, 7.0), (5.4 * f, 0.12, 14.0)], attack=0.001)
    click = _noise(0.012, "mallet" + note, 300, lowpass=0.5)
    return _mix((tone, 1.0), (click, 0.25))


def piano(note, seconds=1.5):
    f = S.note_freq(note)
    parts = [(f * k, amp, 1.6 + 0.7 * k) for k, amp in
             enumerate((1.0, 0.55, 0.3, 0.22, 0.12, 0.08, 0.05, 0.03), start=1)]
    tone = _partials(seconds, parts, attack=0.002)
    hammer = _noise(0.02, "hammer" + note, 200, lowpass=0.3)
    return _mix((tone, 1.0), (hammer, 0.12))


def trumpet(note):
    """Soft brass: harmonics up to 2.5 kHz, a 40 ms swell, a vibrato that starts late."""
    f = S.note_freq(note)
    seconds = 0.65
    n = int(seconds * RATE)
    amps = [1.0, 0.8, 0.6, 0.42, 0.3, 0.2, 0.13, 0.08]
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        # vibrato fades in after 0.3 s, 5.5 Hz, at most 12 cents
        depth = max(0.0, min(1.0, (t - 0.3) / 0.2)) * 0.007
        inst = f * (1 + depth * math.sin(2 * math.pi * 5.5 * t))
        phase += 2 * math.pi * inst / RATE
        x = 0.0
        for k, a in enumerate(amps, start=1):
            if k * f > 2500:
                break
            x += a * math.sin(k * phase)
        env = min(1.0, t / 0.04) * (1.0 if t < seconds - 0.12 else max(0.0, (seconds - t) / 0.12))
        out[i] = x * env
    return out


def pluck(note, seconds=1.6):
    """A plucked string: harmonics shaped by a pluck near the bridge, higher ones dying sooner."""
    f = S.note_freq(note)
    parts = []
    for k in range(1, 16):
        amp = abs(math.sin(math.pi * k * 0.18)) / k
        parts.append((f * k, amp, 1.2 + 0.9 * k))
    return _partials(seconds, parts, attack=0.0015)


CHORDS = [
    ("C", ["C3", "E3", "G3", "C4", "E4"]),
    ("Dm", ["D3", "A3", "D4", "F4"]),
    ("Em", ["E3", "B3", "E4", "G4", "B4"]),
    ("F", ["F3", "A3", "C4", "F4"]),
    ("G", ["G3", "B3", "D4", "G4", "B4"]),
    ("Am", ["A3", "E4", "A4", "C5"]),
    ("G7", ["G3", "B3", "D4", "F4", "G4"]),
    ("C'", ["C4", "E4", "G4", "C5", "E5"]),
]


def strum(notes):
    layers = [(_pad(pluck(n, 1.8), 0.018 * i), 1.0) for i, n in enumerate(notes)]
    return _mix(*layers)


def drum(k):
    if k == 1:      # crash: long bright noise
        return _mix((_noise(1.6, "crash", 2.6, highpass=0.6), 1.0),
                    (_partials(1.6, [(3150, 0.15, 3), (4430, 0.1, 3.5)]), 1.0))
    if k == 2:      # snare: noise and a short body
        return _mix((_noise(0.35, "snare", 11, highpass=0.3), 0.9),
                    (_partials(0.35, [(185, 1.0, 18), (330, 0.5, 22)], attack=0.001), 1.0))
    if k == 3:      # closed hi-hat
        return _noise(0.12, "hihat", 35, highpass=0.85)
    if k in (4, 8):   # toms, G3 and C3, a little drop as they are struck
        note = "G3" if k == 4 else "C3"
        f = S.note_freq(note)
        return _mix((_partials(0.8, [(f, 1.0, 5.5), (1.5 * f, 0.25, 9)], attack=0.001), 1.0),
                    (_noise(0.03, f"tom{k}", 120, lowpass=0.4), 0.3))
    if k == 5:      # kick: C2 with its octave, a click on top
        f = S.note_freq("C2")
        return _mix((_partials(0.6, [(f, 1.0, 6.5), (2 * f, 0.55, 8)], attack=0.001), 1.0),
                    (_noise(0.008, "kick", 400), 0.35))
    if k == 6:      # tambourine: three jingly bursts
        hits = [_pad(_noise(0.12, f"tamb{i}", 25, highpass=0.7), 0.06 * i) for i in range(3)]
        shimmer = _partials(0.35, [(5200, 0.15, 12), (6900, 0.1, 14)])
        return _mix(*[(h, 1.0 - 0.25 * i) for i, h in enumerate(hits)], (shimmer, 1.0))
    # cowbell: two clanging tones
    return _partials(0.5, [(540, 1.0, 9), (800, 0.8, 10), (1620, 0.2, 16)], attack=0.001)


# --------------------------------------------------------------------------- tunes

# (note or None, beats); the melodies stay within C4..C5 where the tune allows
ODE = ("E4 E4 F4 G4 G4 F4 E4 D4 C4 C4 D4 E4 E4:1.5 D4:0.5 D4:2 "
       "E4 E4 F4 G4 G4 F4 E4 D4 C4 C4 D4 E4 D4:1.5 C4:0.5 C4:2 "
       "D4 D4 E4 C4 D4 E4:0.5 F4:0.5 E4 C4 D4 E4:0.5 F4:0.5 E4 D4 C4 D4 G3:2 "
       "E4 E4 F4 G4 G4 F4 E4 D4 C4 C4 D4 E4 D4:1.5 C4:0.5 C4:2")
ODE_BASS = "C3:4 G3:4 C3:4 G3:2 G3:2 C3:4 G3:4 C3:4 G3:2 C3:2 G3:4 G3:4 G3:4 G3:4 C3:4 G3:4 C3:4 G3:2 C3:2"

JINGLE = ("E4 E4 E4:2 E4 E4 E4:2 E4 G4 C4:1.5 D4:0.5 E4:4 "
          "F4 F4 F4:1.5 F4:0.5 F4 E4 E4 E4:0.5 E4:0.5 E4 D4 D4 E4 D4:2 G4:2 "
          "E4 E4 E4:2 E4 E4 E4:2 E4 G4 C4:1.5 D4:0.5 E4:4 "
          "F4 F4 F4 F4 F4 E4 E4 E4:0.5 E4:0.5 G4 G4 F4 D4 C4:4")
JINGLE_BASS = ("C3:4 C3:4 C3:4 C3:4 F3:4 C3:4 G3:4 G3:4 "
               "C3:4 C3:4 C3:4 C3:4 F3:4 C3:4 G3:4 C3:4")

LULLABY = ("E4:0.5 E4:0.5 G4:2 E4:0.5 E4:0.5 G4:2 E4:0.5 G4:0.5 C5:1 B4:1.5 A4:0.5 A4:1 G4:1 "
           "D4:0.5 E4:0.5 F4:1 D4:1 D4:0.5 E4:0.5 F4:2 D4:0.5 F4:0.5 B4:0.5 A4:0.5 G4:1 B4:1 C5:2 "
           "C4:0.5 C4:0.5 C5:2 A4:0.5 F4:0.5 G4:2 E4:0.5 C4:0.5 F4:1 G4:1 A4:1 G4:2 "
           "C4:0.5 C4:0.5 C5:2 A4:0.5 F4:0.5 G4:2 E4:0.5 C4:0.5 F4:1 E4:1 D4:1 C4:3")
LULLABY_BASS = ("C3:3 C3:3 C3:3 C3:3 G3:3 G3:3 G3:3 C3:3 "
                "F3:3 C3:3 F3:3 C3:3 F3:3 C3:3 G3:3 C3:3")

OLD_MAN = ("G4 E4 G4:2 G4 E4 G4:2 A4 G4 F4 E4 D4 E4 F4:2 "
           "E4 F4 G4 C4 C4 C4 C4:0.5 D4:0.5 E4:0.5 F4:0.5 G4 D4 D4 F4 E4 D4 C4:2")
OLD_MAN_BASS = "C3:4 C3:4 F3:4 G3:4 C3:4 C3:4 G3:4 C3:4"

FRERE = ("C4 D4 E4 C4 C4 D4 E4 C4 E4 F4 G4:2 E4 F4 G4:2 "
         "G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 "
         "C4 G3 C4:2 C4 G3 C4:2")
FRERE_BASS = "C3:4 C3:4 C3:4 C3:4 C3:4 C3:4 C3:2 G3:2 C3:4"

TUNES = [(ODE, ODE_BASS, 112, 1), (JINGLE, JINGLE_BASS, 150, 1), (LULLABY, LULLABY_BASS, 96, 1),
         (OLD_MAN, OLD_MAN_BASS, 118, 2), (FRERE, FRERE_BASS, 108, 2)]


def _parse(line):
    out = []
    for tok in line.split():
        note, _, beats = tok.partition(":")
        out.append((note, float(beats or 1)))
    return out


_piano_cache = {}


def _piano_note(note):
    if note not in _piano_cache:
        _piano_cache[note] = piano(note, seconds=1.8)
    return _piano_cache[note]


def tune(melody, bass, tempo, repeat):
    beat = 60.0 / tempo
    events = []
    for line, volume in ((melody, 1.0), (bass, 0.35)):
        t = 0.0
        for _ in range(repeat):
            for note, beats in _parse(line):
                events.append((t, note, volume))
                t += beats * beat
    end = max(t for t, _, _ in events) + 2.0
    out = [0.0] * int(end * RATE)
    for t, note, volume in events:
        s = _piano_note(note)
        start = int(t * RATE)
        for i, x in enumerate(s):
            if start + i >= len(out):
                break
            out[start + i] += volume * x
    return out


def generate(ctx):
    for k, note in enumerate(scale(5), start=1):
        _save_note(metallophone(note), f"Level_key{k}.mp3")
    for k, note in enumerate(scale(4), start=1):
        _save_note(piano(note), f"Piano_white{k}.mp3")
        _save_note(trumpet(note), f"Trumpet_{k}.mp3")
    for k, note in enumerate(["C#4", "D#4", "F#4", "G#4", "A#4"], start=1):
        _save_note(piano(note), f"Piano_black{k}.mp3")
    for k, note in enumerate(["C3", "E3", "G3", "C4", "E4", "G4", "C5", "E5"], start=1):
        _save_note(pluck(note), f"Guitar_Tar{k}.mp3")
    for k, (_, notes) in enumerate(CHORDS, start=1):
        _save_note(strum(notes), f"Guitar_{k}.mp3")
    for k in range(1, 9):
        _save_note(drum(k), f"Drum_key{k}.mp3")
    for k, (melody, bass, tempo, repeat) in enumerate(TUNES, start=1):
        _save_note(tune(melody, bass, tempo, repeat), f"KeyMusic{k}.mp3", peak_db=TUNE_PEAK_DB)
    ctx.credit("Instruments", "Instrument notes, drums and the five piano tunes (Ode to Joy, Jingle "
                              "Bells, Brahms' Lullaby, This Old Man, Frere Jacques: public domain) "
                              "synthesised for Tiara.")
