"""The memory cards: the card back "Memory_close.png", the sixteen faces
"Memory_princess1..16.png" and the turning sound "click.mp3".

Size. Cards lie in two columns at x 270 and 270 + (W + 10): with W = 215 the columns are
centred on the screen (382.5). Four cards stand in rows H + 30 apart from y 635, six from
y 735 (the third row at 735 - 2 (H + 30) must keep its lower edge, at 735 - 2 (H + 30) - H/2,
above the screen's bottom at 255: H <= 166), and eight at scale 0.8 from 747 in rows H - 25
apart (0.8 H must stay below H - 25 for a gap: H >= 125). So the back is 215 x 158.
A face is shown on the back, centred, while the card is turned: it is a whole card front of
the same size, so the back never peeks out.
"""

import math

import cairo

import style as S

W, H = 215, 158

# Sixteen pictures a small child names at once, all different in colour and shape.
FACES = ["crown", "unicorn", "castle", "teddy-bear", "butterfly", "cat-face", "rainbow",
         "cupcake", "strawberry", "sunflower", "glowing-star", "balloon", "wrapped-gift",
         "dolphin", "soft-ice-cream", "red-heart"]


def back():
    img = S.rounded_panel(W, H, fill=S.PINK, border=S.WHITE, radius=22, border_width=6)
    surf, cr = S.canvas(W, H)
    # a quilted pattern of little hearts, and one big crown in the middle
    S.rounded_rect(cr, 14, 14, W - 28, H - 33, 14)
    cr.clip()
    for j in range(5):
        for i in range(8):
            x = 14 + i * 28 + (14 if j % 2 else 0)
            y = 24 + j * 28
            S.heart_path(cr, x, y, 12)
            cr.set_source_rgba(1, 1, 1, 0.35)
            cr.fill()
    cr.reset_clip()
    img.alpha_composite(S.to_image(surf))
    S.paste_center(img, S.outline(S.emoji("crown", 70), 4, S.WHITE), W / 2, (H - 5) / 2)
    S.save_png(img, "Memory_close.png")


def face(i, name):
    img = S.rounded_panel(W, H, fill=S.WHITE, border=S.family(i)[0], radius=22, border_width=6,
                          gloss=False)
    S.paste_center(img, S.emoji(name, 120), W / 2, (H - 5) / 2)
    S.save_png(img, f"Memory_princess{i}.png")


def generate(ctx):
    back()
    for i, name in enumerate(FACES, start=1):
        face(i, name)
    # the card turning over: a soft paper flick, two quick clicks
    S.effect("click.mp3", "fade", "q", "0.002", "0.09", "0.06", "gain", "-4", duration=0.09,
             synth=["pinknoise", "sine", "1800-900"])
