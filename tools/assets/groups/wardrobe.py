"""The dress-up's own pictures: the nine thumbnails of dresses, wands and crowns, the
"beautiful" banner and the restart button. The thumbnails are made from the princess's own
layers (group `princess`, which runs before this one: the groups run in name order)."""

from PIL import Image

import style as S

# The phone stands at (384, 512), its screen at (384, 562): x 143.5..624.5, y 216..908.
#
# Thumbnails stand at x 240 / 390 / 540, y 260, at the screen's foot: 150 apart, so 130 wide
# leaves a gap of 20. Her shoes end at y 296 and the screen at 216: 72 high (224..296) keeps
# them on the screen and off her shoes.
THUMB_W, THUMB_H = 130, 72

# The banner replaces the thumbnails' row when she is dressed, at (386.5, 261.41), rocking by a
# skew of 5 degrees (which adds its width x tan 5 to its height): 360 x 40 stays within
# y 225..298 while it rocks, between the screen's foot and her shoes.
BANNER_W, BANNER_H = 360, 40

# The restart button at (200.3, 810.51), the screen's top-left corner, beside her crown
# (its left tip near x 330): 76 is a finger-sized target that stays inside the screen's edge.
RESTART = 76

ROWS = [("dress", S.PINK_LIGHT, S.PINK), ("stick", S.YELLOW_LIGHT, S.YELLOW),
        ("crown", S.LILAC_LIGHT, S.LILAC)]


def thumbnail(kind, n, fill, border):
    tile = S.rounded_panel(THUMB_W, THUMB_H, fill=fill, border=border, border_width=4)
    part = S.trim(Image.open(S.ctx().images / f"{kind}{n}.png").convert("RGBA"))
    # the item as large as the tile allows, with a margin inside the border
    S.paste_center(tile, S.fit(part, THUMB_W - 24, THUMB_H - 16), THUMB_W / 2, THUMB_H / 2 - 2)
    S.save_png(tile, f"{kind}{n}thumb.png")


def banner():
    img = S.rounded_panel(BANNER_W, BANNER_H, fill=S.HOT_PINK, border=S.WHITE, border_width=3,
                          radius=16, shadow_offset=2)
    text = S.fit_text("Beautiful!", S.FONT_PLAYFUL, BANNER_W - 90, BANNER_H - 8, 34, fill=S.WHITE,
                      outline=S.PLUM, outline_width=2)
    S.paste_center(img, text, BANNER_W / 2, BANNER_H / 2 - 1)
    # a star at each end
    for x in (26, BANNER_W - 26):
        S.paste_center(img, S.sparkle(30, S.YELLOW, S.YELLOW_LIGHT), x, BANNER_H / 2 - 1)
    S.save_png(img, "beautiful.png")


def restart_button():
    """A round arrow: dress her again."""
    import cairo
    import math
    icon_size = 48
    surf, cr = S.canvas(icon_size, icon_size)
    c = icon_size / 2
    cr.set_line_width(7)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.arc(c, c, 15, math.radians(-60), math.radians(220))
    cr.set_source_rgb(1, 1, 1)
    cr.stroke()
    # the arrow head at the arc's start
    ax, ay = c + 15 * math.cos(math.radians(-60)), c + 15 * math.sin(math.radians(-60))
    cr.move_to(ax + 9, ay - 3)
    cr.line_to(ax - 6, ay - 9)
    cr.line_to(ax - 1, ay + 8)
    cr.close_path()
    cr.fill()
    S.save_png(S.glossy_button(RESTART, fill=S.MINT_DARK, icon=S.to_image(surf)), "restartbtn.png")


def generate(ctx):
    for kind, fill, border in ROWS:
        for n in (1, 2, 3):
            thumbnail(kind, n, fill, border)
    banner()
    restart_button()
