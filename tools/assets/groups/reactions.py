"""What a character does when a child touches it: the princess's giggle (toy phone, dress-up,
find the gift) and the pony's happy whinny. Sounds, not words: the recogniser does not hear them."""

import style as S


def giggle():
    # the game's own voice giggling, a few semitones up and quicker, so it is the same princess
    wav = S.speak("hee hee hee!", "Giggle")
    out = S.ctx().tmp("Giggle.up.wav")
    S.sox(wav, "-D", out, "pitch", "500", "tempo", "1.35", "fade", "q", "0.01", "0", "0.08")
    S.mp3(out, "Giggle.mp3", trim_start=True, normalize_db=-4.0)


def whinny():
    # a bright rising and falling warble: a toy pony's happy "nee-hee"
    S.effect("Pony_happy.mp3", "tremolo", "18", "60", "fade", "q", "0.02", "0.55", "0.2",
             duration=0.55, synth=["sine", "700-1300", "sine", "1400-900"])


def generate(ctx):
    giggle()
    whinny()
