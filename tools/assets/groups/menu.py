"""The main screen and the activity menu: background, title logo, play button, the two main
toggles, the princess, the home button and the 28 menu tiles."""

import math

import cairo
from PIL import Image

import princess_cartoon as P
import style as S

# --------------------------------------------------------------------------- main screen
# Layout of the main screen (design units, y up):
#   title (383.5, 808.5)   music toggle (166.4, 524.0)   sound toggle (167.9, 168.1)
#   play (302.6, 343.3) with its decoration at (309.6, 346.8)   princess at (580.7, 252.9)
# The toggles are 130 x 130 (x 101..232; y 459..589 and 103..233). The play button fits the
# gap between them: 200 x 200 spans y 243..443 and x 203..403, clear of both toggles. The
# princess stands on the bottom edge: 506 high (y 0..506) and 360 wide (x 400..760, inside the
# screen; she slides in from x = 880). The title is 660 x 300 (y 658..958), above everything.

TOGGLE = 130
PLAY = 200
PRINCESS_W, PRINCESS_H = 360, 506
TITLE_W, TITLE_H = 660, 300


def mainscreenbg():
    """A dreamy sky: blue at the top fading to pink, a rainbow, clouds, a fairy-tale castle
    on a mint hill on the right half (behind the princess), sparkles."""
    w, h = S.DESIGN_W, S.DESIGN_H
    surf, cr = S.canvas(w, h)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0.0, *S.rgb(S.SKY))
    g.add_color_stop_rgb(0.45, *S.rgb(S.SKY_LIGHT))
    g.add_color_stop_rgb(0.8, *S.rgb(S.PINK_LIGHT))
    g.add_color_stop_rgb(1.0, *S.rgb(S.PINK))
    cr.set_source(g)
    cr.paint()
    # soft sun rays from behind the title
    cr.save()
    cr.translate(384, 215)
    for i in range(16):
        cr.rotate(2 * math.pi / 16)
        cr.move_to(0, 0)
        cr.line_to(900, -90)
        cr.line_to(900, 90)
        cr.close_path()
    cr.set_source_rgba(1, 1, 1, 0.10)
    cr.fill()
    cr.restore()
    # rainbow arc behind the castle
    cols = [S.HOT_PINK, S.ORANGE, S.YELLOW, S.MINT, S.SKY, S.LILAC]
    for i, c in enumerate(cols):
        cr.arc(560, 700, 330 - i * 18, math.pi, 2 * math.pi)
        cr.set_line_width(18)
        cr.set_source_rgba(*S.rgb(c, 0.35))
        cr.stroke()
    for cx, cy, s in ((110, 110, 70), (620, 80, 60), (90, 420, 55), (700, 420, 50)):
        _cloud(cr, cx, cy, s)
    # hills
    cr.move_to(0, 760)
    cr.curve_to(200, 700, 380, 690, 520, 720)
    cr.curve_to(640, 745, 720, 720, 768, 700)
    cr.line_to(768, 1024)
    cr.line_to(0, 1024)
    cr.close_path()
    cr.set_source(S.vgradient(690, 1024, S.MINT_LIGHT, S.MINT))
    cr.fill()
    # castle picture on the far hill (behind the princess's head, drawn faintly)
    castle = S.emoji("castle", 300)
    castle.putalpha(castle.getchannel("A").point(lambda v: int(v * 0.9)))
    img = S.to_image(surf)
    S.paste_center(img, castle, 560, 585)
    surf2 = S.to_surface(img)
    cr = cairo.Context(surf2)
    cr.move_to(0, 860)
    cr.curve_to(180, 800, 360, 820, 520, 860)
    cr.curve_to(640, 890, 720, 870, 768, 850)
    cr.line_to(768, 1024)
    cr.line_to(0, 1024)
    cr.close_path()
    cr.set_source(S.vgradient(800, 1024, S.mix(S.MINT, S.WHITE, 0.3), S.MINT_DARK))
    cr.fill()
    # little flowers in the grass
    r = S.rng("mainscreenbg.png")
    for _ in range(40):
        x, y = r.uniform(10, 758), r.uniform(880, 1015)
        col = r.choice([S.PINK, S.YELLOW, S.WHITE, S.LILAC])
        for k in range(5):
            a = k * 2 * math.pi / 5
            cr.arc(x + math.cos(a) * 4, y + math.sin(a) * 4, 3.2, 0, 2 * math.pi)
            cr.set_source_rgb(*S.rgb(col))
            cr.fill()
        cr.arc(x, y, 2.2, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(S.ORANGE))
        cr.fill()
    for _ in range(18):
        x, y = r.uniform(20, 748), r.uniform(20, 520)
        s = r.uniform(6, 12)
        S.star_path(cr, x, y, s, s * 0.45, round_tips=1)
        cr.set_source_rgba(1, 1, 1, 0.7)
        cr.fill()
    S.save_png(S.to_image(surf2), "mainscreenbg.png")


def _cloud(cr, cx, cy, s):
    cr.set_source_rgba(1, 1, 1, 0.85)
    for dx, dy, rr in ((-0.6, 0.15, 0.38), (-0.15, -0.15, 0.5), (0.35, -0.05, 0.42),
                       (0.75, 0.18, 0.3), (0.05, 0.22, 0.42)):
        cr.arc(cx + dx * s, cy + dy * s, rr * s, 0, 2 * math.pi)
        cr.fill()


def title():
    """"Tiara" in a round playful script, pink with a white sticker edge and a plum rim, a
    crown resting on it, sparkles around: 660 x 300, centred at (383.5, 808.5)."""
    word = S.text_image("Tiara", S.FONT_PLAYFUL, 190, S.HOT_PINK, S.WHITE, 12)
    word = S.outline(word, 5, S.PLUM)
    # a gradient fill inside the letters: lighter pink at the top
    img = Image.new("RGBA", (TITLE_W, TITLE_H), (0, 0, 0, 0))
    shadow = S.drop_shadow(word, offset=(0, 8), blur=6, alpha=0.35, pad=20)
    S.paste_center(img, shadow, TITLE_W / 2, TITLE_H / 2 + 35)
    crown = S.emoji("crown", 130)
    crown = S.outline(crown, 5, S.WHITE)
    # rotate a little so it sits jauntily on the word
    crown = crown.rotate(12, resample=Image.BICUBIC, expand=True)
    S.paste_center(img, crown, TITLE_W / 2 - 190, 70)
    for (x, y, s) in ((560, 60, 54), (600, 250, 40), (80, 250, 44), (470, 30, 30)):
        S.paste_center(img, S.sparkle(s), x, y)
    S.save_png(img, "title.png")


def play_buttons():
    """play1.png: the big round button (200 x 200). play2.png: the white play sign that hops on
    it (120 x 120, drawn over the button at an offset of (7, 3.5))."""
    S.save_png(S.glossy_button(PLAY, S.HOT_PINK, None, border_width=9), "play1.png")
    n = 120
    surf, cr = S.canvas(n, n)
    # rounded triangle, pointing right, optically centred
    pts = [(34, 20), (100, 58), (34, 96)]
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    for lw, col in ((22, S.ROSE), (14, S.WHITE)):
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        cr.close_path()
        cr.set_line_width(lw)
        cr.set_source_rgb(*S.rgb(col))
        cr.stroke_preserve()
        cr.fill()
    # a tiny heart on the sign
    S.heart_path(cr, 54, 57, 22)
    cr.set_source_rgb(*S.rgb(S.PINK))
    cr.fill()
    S.save_png(S.to_image(surf), "play2.png")


def main_toggles():
    n = TOGGLE
    S.save_png(S.glossy_button(n, S.YELLOW, S.note_icon(70)), "musicon_main.png")
    S.save_png(S.slash(S.glossy_button(n, S.mix(S.YELLOW, (200, 200, 200), 0.5),
                                       S.note_icon(70))), "musicoff_main.png")
    S.save_png(S.glossy_button(n, S.MINT, S.speaker_icon(70)),
               "soundon_main.png")
    S.save_png(S.slash(S.glossy_button(n, S.mix(S.MINT, (200, 200, 200), 0.5),
                                       S.speaker_icon(70))),
               "soundoff_main.png")


def princess_level():
    """The princess of the main screen, 360 x 506: the game's one princess (as the toy phone and
    the rhymes show her), smiling, as large as the picture allows, standing a few pixels above
    its bottom edge."""
    w, h = PRINCESS_W, PRINCESS_H
    scale = min((w - 8) / P.PRINCESS_W, (h - 6) / P.PRINCESS_H)
    her = P.portrait(scale)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.alpha_composite(her, ((w - her.width) // 2, h - 3 - her.height))
    S.save_png(img, "princess_level.png")


def home():
    """home.png at (53.5, 957.8), above the menu's list (whose top is at y 905): 96 x 96 spans
    y 910..1006 and x 5..101."""
    S.save_png(S.glossy_button(96, S.LILAC, "house", icon_scale=0.62), "home.png")


# --------------------------------------------------------------------------- menu tiles
# The 28 entries stand in a grid whose centres are 190 apart across and 210 apart down, so a
# tile is 170 x 190: 20 units between neighbours both ways. The top 128 px show the activity's
# picture, the bottom band its name (readable by a parent at a glance; the picture is for the
# child). Colours cycle through the palette so neighbours differ.

TILE_W, TILE_H = 170, 190

TILES = [
    # (name, picture: emoji stem or ("draw", kind, text))
    ("Toy Phone", ("draw", "phone", "")),
    ("Dress Up", "dress"),
    ("Pony Care", "unicorn"),
    ("Colouring", "artist-palette"),
    ("Surprise Eggs", "hatching-chick"),
    ("Rhymes", "microphone"),
    ("Memory", "flower-playing-cards"),
    ("Messages", "love-letter"),
    ("Jigsaw", "puzzle-piece"),
    ("Scratch", "magic-wand"),
    ("Find the Gift", "wrapped-gift"),
    ("Music", "musical-keyboard"),
    ("Castle", "castle"),
    ("Cake", "birthday-cake"),
    ("Princess Run", "ballet-shoes"),
    ("Sliding Tiles", ("draw", "tiles", "")),
    ("ABC", ("draw", "text", "ABC")),
    ("123", ("draw", "text", "123")),
    ("Counting", "abacus"),
    ("Dots", ("draw", "dots", "")),
    ("Letter Match", ("draw", "text", "Aa")),
    ("Tables", ("draw", "text", "2×3")),
    ("Plus", ("draw", "sum", "+")),
    ("Minus", ("draw", "sum", "−")),
    ("Times", ("draw", "sum", "×")),
    ("Divide", ("draw", "sum", "÷")),
    ("Number Words", ("draw", "words", "")),
    ("Missing Letter", ("draw", "text", "A_C")),
]

TEXT_COLOURS = [S.HOT_PINK, S.SKY_DARK, S.MINT_DARK, S.LILAC_DARK, S.ORANGE]


def _draw_picture(kind, text, w, h, i):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if kind == "text":
        # each character its own colour, chunky, with a white sticker edge, on one baseline
        pic = S.rainbow_text(text, S.FONT_READ, 80, TEXT_COLOURS, S.WHITE, 6, offset=i)
        S.paste_center(img, S.fit(pic, w - 4, h - 4), w / 2, h / 2)
    elif kind == "sum":
        sign = S.text_image(text, S.FONT_CHUNKY, 110, S.WHITE, S.WHITE, 0)
        badge = S.glossy_button(112, TEXT_COLOURS[i % len(TEXT_COLOURS)], sign, icon_scale=0.62)
        S.paste_center(img, badge, w / 2, h / 2)
    elif kind == "tiles":
        surf, cr = S.canvas(w, h)
        s, gap = 31, 5
        x0, y0 = (w - 3 * s - 2 * gap) / 2, (h - 3 * s - 2 * gap) / 2
        cols = [S.PINK, S.LILAC, S.MINT, S.YELLOW, S.SKY, S.HOT_PINK, S.ORANGE, S.LILAC_DARK]
        k = 0
        for r_ in range(3):
            for c_ in range(3):
                if (r_, c_) == (2, 2):
                    continue
                S.rounded_rect(cr, x0 + c_ * (s + gap), y0 + r_ * (s + gap), s, s, 8)
                cr.set_source_rgb(*S.rgb(cols[k]))
                cr.fill_preserve()
                cr.set_line_width(3)
                cr.set_source_rgb(*S.rgb(S.WHITE))
                cr.stroke()
                k += 1
        img = S.to_image(surf)
        for k in range(8):
            r_, c_ = divmod(k, 3)
            num = S.text_image(str(k + 1), S.FONT_CHUNKY, 22, S.WHITE, S.PLUM, 2)
            S.paste_center(img, num, x0 + c_ * (s + gap) + s / 2, y0 + r_ * (s + gap) + s / 2 + 1)
    elif kind == "dots":
        surf, cr = S.canvas(w, h)
        pts = []
        # a star of five dots inside the picture well (the dots are 30 across)
        for k in range(5):
            a = -math.pi / 2 + k * 4 * math.pi / 5
            pts.append((w / 2 + math.cos(a) * 38, h / 2 + 3 + math.sin(a) * 38))
        cr.set_line_width(6)
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.set_source_rgb(*S.rgb(S.HOT_PINK))
        cr.move_to(*pts[0])
        for p in pts[1:3]:
            cr.line_to(*p)
        cr.stroke()
        cr.set_dash([6, 8])
        cr.set_line_width(4)
        cr.set_source_rgb(*S.rgb(S.LILAC_DARK))
        cr.move_to(*pts[2])
        for p in pts[3:] + pts[:1]:
            cr.line_to(*p)
        cr.stroke()
        cr.set_dash([])
        img = S.to_image(surf)
        for k, p in enumerate(pts):
            dot = S.glossy_button(30, S.SKY, None, border_width=3)
            S.paste_center(img, dot, p[0], p[1])
            S.paste_center(img, S.text_image(str(k + 1), S.FONT_READ, 17, S.WHITE, S.PLUM, 2),
                           p[0], p[1] - 2)
    elif kind == "phone":
        # the game's own pink toy phone, in miniature (72 x 104)
        surf, cr = S.canvas(w, h)
        pw, ph = 72, 104
        x0, y0 = (w - pw) / 2, (h - ph) / 2
        S.rounded_rect(cr, x0, y0 + 3, pw, ph, 16)
        cr.set_source_rgba(*S.rgb(S.SHADOW, 0.25))
        cr.fill()
        S.rounded_rect(cr, x0, y0, pw, ph, 16)
        cr.set_source(S.vgradient(y0, y0 + ph, S.mix(S.PINK, S.WHITE, 0.2), S.HOT_PINK))
        cr.fill_preserve()
        cr.set_line_width(3)
        cr.set_source_rgb(*S.rgb(S.ROSE))
        cr.stroke()
        S.rounded_rect(cr, x0 + 8, y0 + 12, pw - 16, ph - 38, 7)
        cr.set_source(S.vgradient(y0 + 12, y0 + ph - 26, S.SKY_LIGHT, S.SKY))
        cr.fill()
        S.heart_path(cr, x0 + pw / 2, y0 + 12 + (ph - 38) / 2, 24)
        cr.set_source_rgb(*S.rgb(S.WHITE))
        cr.fill()
        S.rounded_rect(cr, x0 + pw / 2 - 10, y0 + 5, 20, 3.5, 1.75)
        cr.set_source_rgb(*S.rgb(S.ROSE))
        cr.fill()
        cr.arc(x0 + pw / 2, y0 + ph - 13, 8, 0, 2 * math.pi)
        cr.set_source_rgb(*S.rgb(S.WHITE))
        cr.fill()
        img = S.to_image(surf)
    elif kind == "words":
        three = S.text_image("3", S.FONT_CHUNKY, 70, S.SKY_DARK, S.WHITE, 6)
        word = S.text_image("three", S.FONT_READ, 40, S.HOT_PINK, S.WHITE, 5)
        S.paste_center(img, three, w / 2, h / 2 - 24)
        S.paste_center(img, word, w / 2, h / 2 + 36)
    return img


def level_tiles():
    pic_w, pic_h = TILE_W - 24, 112
    for i, (name, pic) in enumerate(TILES):
        fill, light, dark = S.family(i)
        tile = S.rounded_panel(TILE_W, TILE_H, fill=light, border=S.WHITE, radius=30,
                               border_width=7, shadow=True, gloss=False)
        surf = S.to_surface(tile)
        cr = cairo.Context(surf)
        # picture well: a lighter rounded area
        S.rounded_rect(cr, 12, 12, TILE_W - 24, pic_h + 4, 22)
        cr.set_source(S.vgradient(12, pic_h + 16, S.WHITE, S.mix(light, S.WHITE, 0.4), 0.9, 0.9))
        cr.fill()
        # name band
        band_y = pic_h + 20
        S.rounded_rect(cr, 12, band_y, TILE_W - 24, TILE_H - band_y - 17, 16)
        cr.set_source_rgb(*S.rgb(fill))
        cr.fill()
        tile = S.to_image(surf)
        if isinstance(pic, str):
            picture = S.emoji(pic, 100)
        else:
            picture = _draw_picture(pic[1], pic[2], pic_w, pic_h, i)
        S.paste_center(tile, picture, TILE_W / 2, 14 + pic_h / 2)
        label = S.fit_text(name, S.FONT_CHUNKY, TILE_W - 30, TILE_H - band_y - 19, 26,
                           fill=S.WHITE, outline=S.mix(dark, S.PLUM, 0.4), outline_width=3)
        S.paste_center(tile, label, TILE_W / 2, band_y + (TILE_H - band_y - 17) / 2 + 1)
        S.save_png(tile, f"level{i + 1}.png")


def generate(ctx):
    mainscreenbg()
    title()
    play_buttons()
    main_toggles()
    princess_level()
    home()
    level_tiles()
