"""The toy phone: its twelve keys, the call, answer and hang-up buttons, the three captions of a
call, and its beeps, rings and the princess's talking. The phone body, its two screens and the
calling princess come from the common and board groups."""

from PIL import Image

import style as S

# The toy phone stands at (384, 512) and its screens at (384, 562), 481 x 692: the screen spans
# x 143.5..624.5 and y 216..908.
#
# Keys stand at x 230 / 380 / 530 and y 750 / 630 / 510 / 390: 150 apart across and 120 down.
# 130 x 100 leaves a finger-wide gap of 20 between neighbours; the left column starts at 165
# and the right one ends at 595 (inside the screen), the top row ends at 800 (below the display
# row at 837) and the bottom row starts at 340 (above the call button's top at about 312).
KEY_W, KEY_H = 130, 100

# Call, answer and hang-up are round, centred at y 260..264 over the screen's foot and the
# phone's home button; the answer (454) and the hang-up on the left (304) stand 150 apart, so
# 96 leaves a clear gap while each stays a big target for a small finger.
CALL_BTN = 96

# The captions sit on the screen's top edge (y about 836, with the display row): at most 50
# high. "Princess" is shown at x 297 beside "calling" at 460, or alone at 397; 160 wide keeps
# the pair apart (217..377 and 385..535). "Princess is calling" stands alone at 380.
CAPTION_H = 46
PRINCESS_CAPTION_W = 158
CALLING_CAPTION_W = 150
IS_CALLING_CAPTION_W = 390

KEY_LABELS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]

# The display: a strip on the idle screen behind the typed characters, eight places 40 apart
# centred at x 245..525, y 836.97 (the top row of keys ends at 800): 372 x 76 at (385, 836.97).
DISPLAY_W, DISPLAY_H = 372, 76


def key(i, text):
    """Key i (1..12): a candy key in the palette's families, its character big and white."""
    fill = S.family(i - 1)[0]
    img = S.glossy_button(KEY_W, fill=fill, shape="rect", height=KEY_H)
    # "*" and "#" are drawn as shapes: the font's star sits high and small
    if text == "*":
        surf, cr = S.canvas(60, 60)
        S.star_path(cr, 30, 31, 27, 12, round_tips=3)
        cr.set_source_rgb(*S.rgb(S.WHITE))
        cr.fill_preserve()
        cr.set_line_width(3)
        cr.set_source_rgb(*S.rgb(S.mix(fill, S.PLUM, 0.5)))
        cr.stroke()
        glyph = S.to_image(surf)
    else:
        glyph = S.text_image(text, S.FONT_CHUNKY, 66, S.WHITE, S.mix(fill, S.PLUM, 0.5), 4)
    S.paste_center(img, glyph, KEY_W / 2, KEY_H / 2 - 3)
    S.save_png(img, f"{i}btn.png")


def handset(size, down=False):
    """The telephone receiver, white so it reads on the green and red buttons; hanging up turns
    it down."""
    src = S.emoji("telephone-receiver", size)
    img = Image.new("RGBA", src.size, S.WHITE + (0,))
    img.putalpha(src.getchannel("A"))
    return img.rotate(-135, resample=Image.BICUBIC, expand=False) if down else img


def buttons():
    # green to answer, red to hang up, pink to call: a child reads them by colour and picture
    S.save_png(S.glossy_button(CALL_BTN, fill=S.MINT_DARK, icon=handset(60)), "callbtn.png")
    S.save_png(S.glossy_button(CALL_BTN, fill=(236, 64, 84), icon=handset(60, down=True)),
               "callcutbtn.png")
    S.save_png(S.glossy_button(CALL_BTN, fill=(72, 196, 96), icon=handset(60)), "callpickbtn.png")


def caption(text, w, fill, name):
    img = S.rounded_panel(w, CAPTION_H, fill=fill, border=S.WHITE, border_width=3)
    S.paste_center(img, S.fit_text(text, S.FONT_READ, w - 18, CAPTION_H - 10, 32, fill=S.WHITE,
                                   outline=S.PLUM, outline_width=2), w / 2, CAPTION_H / 2 - 1)
    S.save_png(img, name)


def display():
    surf, cr = S.canvas(DISPLAY_W, DISPLAY_H)
    S.rounded_rect(cr, 4, 4, DISPLAY_W - 8, DISPLAY_H - 8, 20)
    cr.set_source_rgba(*S.rgb(S.WHITE, 0.85))
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(S.PINK))
    cr.stroke()
    S.save_png(S.to_image(surf), "Phone_display.png")


def captions():
    caption("Princess", PRINCESS_CAPTION_W, S.HOT_PINK, "princesstxt.png")
    caption("calling...", CALLING_CAPTION_W, S.LILAC_DARK, "callingtxt.png")
    caption("Princess is calling!", IS_CALLING_CAPTION_W, S.HOT_PINK, "princessiscalling.png")


def sounds():
    # a key: one short bright beep
    S.effect("Bip1.mp3", "fade", "q", "0.005", "0.14", "0.06", duration=0.14, synth=["sine", "1175"],
             normalize_db=-6)
    # the call button: two quick rising beeps
    S.effect("Bip2.mp3", "fade", "q", "0.005", "0.32", "0.05", duration=0.32,
             synth=["square", "880", "sine", "1320"], normalize_db=-8)
    # the ringing tone heard while dialling: one soft purr of the two ring-back notes (2 s cue)
    S.effect("telephone_ring_4.mp3", "tremolo", "20", "40", "fade", "q", "0.05", "1.2", "0.15",
             "pad", "0", "0.5", duration=1.2, synth=["sine", "440", "sine", "mix", "480"], normalize_db=-8)
    # her call: a merry trill, twice, all within the 3 s cue (it restarts every 3 s)
    S.effect("Ring.mp3", "tremolo", "16", "95", "fade", "q", "0.02", "0.9", "0.08",
             "pad", "0", "0.35", "repeat", "1", duration=0.9,
             synth=["sine", "988", "sine", "mix", "1319"], normalize_db=-4)
    # picking up: a happy rising swoop; hanging up: three falling beeps
    S.effect("phone_pick_up_3.mp3", "fade", "q", "0.01", "0.3", "0.08", duration=0.3,
             synth=["sine", "600-1200"], normalize_db=-5)
    S.effect("phone_hang_up_1.mp3", "fade", "q", "0.005", "0.16", "0.04", "pad", "0", "0.06", "repeat", "2",
             duration=0.16, synth=["sine", "520"], normalize_db=-6)
    # the princess on the line: one friendly phrase that is over by 4 s (cut at 4 s when she is
    # called, at 5 s when she calls)
    S.voice("Hello, my friend! I love you!", "Princess_Talking.mp3")
    # the keys the number voices do not cover
    S.voice("star", "Phone_star.mp3")
    S.voice("zero", "Phone_zero.mp3")
    S.voice("hash", "Phone_hash.mp3")


def generate(ctx):
    for i, text in enumerate(KEY_LABELS, start=1):
        key(i, text)
    buttons()
    display()
    captions()
    sounds()
