"""The jigsaw's and the scratch activity's phone screen "puzzlescreen.png", and the thirty
pictures "scratch{1,2,3}bg{1..10}_img.png", shared by the sliding tiles (cut into
nine tiles) and the scratch-and-reveal activity (the picture under the cover, in its colour,
black-and-white and greyscale modes).

Size. Both activities centre the picture at (382.5, 575.4). The sliding tiles cut it into a
3 x 3 grid of tiles the size of their slot markers, slot 1 at (222, 793), each next slot one
marker width right / one marker height down; the tile label at (15, 195) in a tile wants a
tile about 160 x 218. With markers of 160 x 218 the grid covers x 142..622, y 248..902, so the
picture's visible part is 480 x 654. The canvas is 481 x 655 with one transparent column on
the right and one transparent row on top, so that its centre puts the visible part within 0.1
of the grid (every solved tile then shows the picture's own pixels, not a blend of
neighbours). The sliding tiles stand the whole board 16 lower, at (382.5, 559.4), so that it
ends at the top of the phone's screen (x 142..623, y 195..887); the scratch activity shows the
card at 0.9 of its size, above its row of buttons.
Covers made for the scratch activity must have this same canvas.

Content. Each is a little scene: a sky-and-ground backdrop, one big friendly subject in the
middle (it spans all nine tiles, so a child sees at once which tile goes where) and a small
thing in each corner region (the corner tiles are recognisable on their own). A white frame
marks the edge tiles. Fully opaque inside the frame: the tiles are cut by opaque masks, and
the empty slot's black marker must never show through a tile.
"""

import math

import cairo
from PIL import Image, ImageChops

import style as S

W, H = 481, 655          # canvas
VW, VH = 480, 654        # visible part: x 0..479, y 1..654
TOP = 1                  # first visible row

# backdrop kinds: (sky top, sky bottom, ground colour, ground kind)
MEADOW = (S.SKY_LIGHT, (236, 248, 255), (150, 222, 120), "hills")
GARDEN = ((255, 236, 245), (255, 250, 240), (140, 214, 130), "hills")
CANDY = (S.PINK_LIGHT, S.PINK_PALE, (255, 190, 220), "hills")
SEA = (S.SKY_LIGHT, (235, 247, 255), (90, 180, 235), "sea")
BEACH = (S.SKY_LIGHT, (240, 250, 255), (255, 226, 160), "sand")
UNDERSEA = ((120, 200, 245), (60, 140, 220), (250, 220, 160), "sand")
NIGHT = ((52, 48, 120), (110, 90, 170), (80, 70, 140), "hills")
SPACE = ((40, 36, 96), (90, 60, 150), None, "none")
SNOW = ((210, 230, 255), (245, 250, 255), (255, 255, 255), "hills")
AUTUMN = ((255, 232, 200), (255, 246, 230), (240, 180, 100), "hills")
SAVANNA = ((255, 226, 170), (255, 244, 214), (226, 196, 110), "hills")
PARTY = (S.LILAC_LIGHT, (248, 240, 255), (200, 170, 245), "floor")

# (backdrop, subject, subject size, corner things [(emoji, size)] for
#  top-left, top-right, bottom-left, bottom-right)
SCENES = {
    1: [
        (MEADOW, "unicorn", 300, [("rainbow", 110), ("sun", 100), ("tulip", 90), ("blossom", 80)]),
        (GARDEN, "cat", 290, [("butterfly", 90), ("cloud", 110), ("tulip", 90), ("cherry-blossom", 80)]),
        (CANDY, "teddy-bear", 300, [("balloon", 110), ("sparkles", 90), ("lollipop", 90), ("cupcake", 90)]),
        (MEADOW, "dog", 300, [("sun", 100), ("cloud", 110), ("four-leaf-clover", 80), ("tulip", 90)]),
        (GARDEN, "rabbit", 290, [("cloud", 110), ("butterfly", 90), ("carrot", 90), ("mushroom", 80)]),
        (MEADOW, "panda", 290, [("sun", 100), ("cloud", 110), ("herb", 90), ("seedling", 80)]),
        (AUTUMN, "fox", 300, [("maple-leaf", 90), ("sun", 100), ("mushroom", 80), ("fallen-leaf", 90)]),
        (NIGHT, "owl", 300, [("crescent-moon", 100), ("glowing-star", 90), ("mushroom", 80), ("evergreen-tree", 100)]),
        (SEA, "dolphin", 300, [("sun", 100), ("cloud", 110), ("bubbles", 80), ("tropical-fish", 90)]),
        (SNOW, "penguin", 300, [("snowflake", 90), ("cloud", 110), ("snowman", 100), ("christmas-tree", 100)]),
    ],
    2: [
        (GARDEN, "butterfly", 300, [("sun", 100), ("cloud", 110), ("tulip", 90), ("hibiscus", 90)]),
        (CANDY, "castle", 310, [("rainbow", 110), ("sparkles", 90), ("tulip", 90), ("crown", 80)]),
        (PARTY, "birthday-cake", 300, [("balloon", 110), ("party-popper", 90), ("wrapped-gift", 90), ("cupcake", 90)]),
        (SPACE, "rocket", 300, [("ringed-planet", 110), ("glowing-star", 90), ("comet", 90), ("star", 80)]),
        (MEADOW, "carousel-horse", 300, [("balloon", 110), ("sun", 100), ("lollipop", 90), ("ribbon", 90)]),
        (CANDY, "soft-ice-cream", 300, [("sun", 100), ("cloud", 110), ("cookie", 80), ("cherries", 90)]),
        (PARTY, "teapot", 280, [("cupcake", 90), ("sparkles", 90), ("cookie", 80), ("shortcake", 90)]),
        (SEA, "sailboat", 300, [("sun", 100), ("cloud", 110), ("tropical-fish", 80), ("spiral-shell", 80)]),
        (MEADOW, "kite", 290, [("cloud", 110), ("sun", 100), ("tulip", 90), ("four-leaf-clover", 80)]),
        (SNOW, "snowman", 300, [("snowflake", 90), ("cloud-with-snow", 110), ("christmas-tree", 100), ("wrapped-gift", 90)]),
    ],
    3: [
        (GARDEN, "sunflower", 310, [("sun", 100), ("cloud", 110), ("honeybee", 80), ("lady-beetle", 80)]),
        (GARDEN, "strawberry", 290, [("butterfly", 90), ("sun", 100), ("blossom", 80), ("cherries", 90)]),
        (BEACH, "turtle", 300, [("sun", 100), ("cloud", 110), ("spiral-shell", 80), ("palm-tree", 100)]),
        (UNDERSEA, "tropical-fish", 300, [("bubbles", 90), ("blowfish", 90), ("coral", 100), ("crab", 90)]),
        (MEADOW, "frog", 290, [("sun", 100), ("butterfly", 90), ("lotus", 90), ("snail", 80)]),
        (GARDEN, "lady-beetle", 280, [("cloud", 110), ("sun", 100), ("herb", 90), ("tulip", 90)]),
        (AUTUMN, "hedgehog", 290, [("fallen-leaf", 90), ("sun", 100), ("mushroom", 80), ("maple-leaf", 90)]),
        (MEADOW, "koala", 290, [("cloud", 110), ("sun", 100), ("deciduous-tree", 100), ("herb", 80)]),
        (SAVANNA, "elephant", 310, [("sun", 100), ("cloud", 110), ("cactus", 90), ("palm-tree", 100)]),
        (SAVANNA, "lion", 300, [("sun", 100), ("cloud", 110), ("deciduous-tree", 100), ("blossom", 80)]),
    ],
}

# corner centres in visible-area pixels (y down), inside the corner tiles (160 x 218 each)
CORNERS = [(78, 92), (402, 92), (78, 566), (402, 566)]
SUBJECT = (240, 350)


def backdrop(kind, seed):
    top, bottom, ground, ground_kind = kind
    surf, cr = S.canvas(VW, VH)
    cr.set_source(S.vgradient(0, VH, top, bottom))
    cr.paint()
    r = S.rng(seed)
    if kind in (NIGHT, SPACE):
        for _ in range(40):
            x, y = r.uniform(6, VW - 6), r.uniform(6, VH * (0.9 if kind is SPACE else 0.6))
            S.star_path(cr, x, y, r.uniform(3, 7), r.uniform(1.3, 2.6), round_tips=0.5)
            cr.set_source_rgba(1, 1, 0.85, r.uniform(0.5, 0.95))
            cr.fill()
    else:
        # faint clouds in the sky
        for _ in range(3):
            cx, cy, s = r.uniform(40, VW - 40), r.uniform(150, 260), r.uniform(40, 60)
            cr.set_source_rgba(1, 1, 1, 0.55)
            for dx, dy, rr in ((-0.6, 0.1, 0.4), (-0.1, -0.2, 0.55), (0.45, 0.0, 0.45)):
                cr.arc(cx + dx * s, cy + dy * s, rr * s, 0, 2 * math.pi)
                cr.fill()
    gy = VH * 0.66
    if ground_kind == "hills":
        for k, (amp, yy, shade) in enumerate(((26, gy - 20, 0.18), (20, gy + 30, 0.0))):
            col = S.mix(ground, S.WHITE, 0.35) if k == 0 else ground
            cr.move_to(0, VH)
            cr.line_to(0, yy)
            phase = r.uniform(0, math.pi)
            for x in range(0, VW + 8, 8):
                cr.line_to(x, yy - amp * math.sin(x / VW * math.pi * (1.5 + k) + phase))
            cr.line_to(VW, VH)
            cr.close_path()
            cr.set_source_rgb(*S.rgb(col))
            cr.fill()
        # little flowers or snow dots in the grass
        for _ in range(24):
            x, y = r.uniform(8, VW - 8), r.uniform(gy + 50, VH - 8)
            cr.arc(x, y, r.uniform(2.5, 4.5), 0, 2 * math.pi)
            cr.set_source_rgba(1, 1, 1, 0.7)
            cr.fill()
    elif ground_kind in ("sea", "sand"):
        if ground_kind == "sea":
            cr.rectangle(0, gy, VW, VH - gy)
            cr.set_source(S.vgradient(gy, VH, S.mix(ground, S.WHITE, 0.2), S.mix(ground, S.SKY_DARK, 0.4)))
            cr.fill()
            cr.set_line_width(5)
            cr.set_source_rgba(1, 1, 1, 0.6)
            for j in range(5):
                y = gy + 30 + j * 45
                cr.move_to(0, y)
                for x in range(0, VW + 30, 30):
                    cr.curve_to(x + 7, y - 10, x + 23, y - 10, x + 30, y)
                cr.stroke()
        else:
            sy = VH * 0.78 if kind is UNDERSEA else gy + 20
            cr.move_to(0, VH)
            cr.line_to(0, sy)
            cr.curve_to(VW * 0.3, sy - 24, VW * 0.7, sy + 18, VW, sy - 8)
            cr.line_to(VW, VH)
            cr.close_path()
            cr.set_source_rgb(*S.rgb(ground))
            cr.fill()
            if kind is UNDERSEA:
                for _ in range(16):
                    x, y = r.uniform(10, VW - 10), r.uniform(20, VH * 0.7)
                    cr.arc(x, y, r.uniform(4, 10), 0, 2 * math.pi)
                    cr.set_source_rgba(1, 1, 1, 0.35)
                    cr.set_line_width(2)
                    cr.stroke()
    elif ground_kind == "floor":
        cr.rectangle(0, gy + 30, VW, VH - gy - 30)
        cr.set_source_rgb(*S.rgb(ground))
        cr.fill()
        # bunting across the top
        cr.set_line_width(3)
        cr.set_source_rgb(*S.rgb(S.PLUM))
        cr.move_to(0, 40)
        cr.curve_to(VW * 0.3, 90, VW * 0.7, 90, VW, 40)
        cr.stroke()
        for k in range(9):
            t = (k + 0.5) / 9
            x = VW * t
            y = 40 + 50 * 4 * t * (1 - t) * 0.75 + 6
            cr.move_to(x - 18, y - 6)
            cr.line_to(x + 18, y - 6)
            cr.line_to(x, y + 28)
            cr.close_path()
            cr.set_source_rgb(*S.rgb(S.CONFETTI[k % len(S.CONFETTI)]))
            cr.fill()
    return S.to_image(surf)


def picture(family, n):
    kind, subject, size, corners = SCENES[family][n - 1]
    name = f"scratch{family}bg{n}_img.png"
    img = backdrop(kind, name)
    # a soft spotlight behind the subject so it stands out from any backdrop
    surf, cr = S.canvas(VW, VH)
    g = cairo.RadialGradient(SUBJECT[0], SUBJECT[1], 20, SUBJECT[0], SUBJECT[1], size * 0.75)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.65)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    cr.set_source(g)
    cr.paint()
    img.alpha_composite(S.to_image(surf))
    for (emo, s), (cx, cy) in zip(corners, CORNERS):
        S.paste_center(img, S.drop_shadow(S.emoji(emo, s), offset=(0, 4), blur=4, alpha=0.25, pad=10), cx, cy)
    main = S.drop_shadow(S.outline(S.emoji(subject, size), 6, S.WHITE), offset=(0, 8), blur=8, alpha=0.3)
    S.paste_center(img, main, *SUBJECT)
    # the white frame, drawn inside the visible part
    surf, cr = S.canvas(VW, VH)
    cr.set_line_width(10)
    S.rounded_rect(cr, 5, 5, VW - 10, VH - 10, 18)
    cr.set_source_rgb(1, 1, 1)
    cr.stroke()
    cr.set_line_width(3)
    S.rounded_rect(cr, 11, 11, VW - 22, VH - 22, 14)
    cr.set_source_rgba(*S.rgb(S.PINK, 0.8))
    cr.stroke()
    frame = S.to_image(surf)
    out = img
    out.alpha_composite(frame)
    # outside the frame's rounded corners the card is transparent, so a card scratched bare
    # shows no corners of sky or grass
    surf, cr = S.canvas(VW, VH)
    S.rounded_rect(cr, 0, 0, VW, VH, 23)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    corners = S.to_image(surf).getchannel("A")
    out.putalpha(ImageChops.multiply(out.getchannel("A"), corners))
    canvas = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    canvas.paste(out, (0, TOP))
    S.save_png(canvas, name)


def puzzlescreen():
    """The phone screen (481 x 692 at (382.5, 540.95)) under the jigsaw's outline and under the
    scratch activity's picture. Pale lilac with faint dots, so that the colourful pieces and the
    outline stand out; a lighter shelf along the bottom 140 px (design y 195..335) is the tray
    the jigsaw's loose pieces wait on (their centres at y 291)."""
    img = S.phone_screen(S.LILAC_LIGHT, S.mix(S.LILAC_LIGHT, S.PINK_LIGHT, 0.6), "dots",
                         pattern_color=S.WHITE, pattern_alpha=0.45, seed="puzzlescreen.png")
    surf, cr = S.canvas(S.SCREEN_W, S.SCREEN_H)
    S.rounded_rect(cr, 12, S.SCREEN_H - 146, S.SCREEN_W - 24, 134, 24)
    cr.set_source_rgba(1, 1, 1, 0.45)
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgba(*S.rgb(S.LILAC, 0.6))
    cr.stroke()
    img.alpha_composite(S.to_image(surf))
    S.save_png(img, "puzzlescreen.png")


def generate(ctx):
    puzzlescreen()
    for family in (1, 2, 3):
        for n in range(1, 11):
            picture(family, n)
