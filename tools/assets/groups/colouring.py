"""The colouring book (menu entry 4): ten line-art pages, each in three layers (white paper under
the paint, a frame and the outlines above it), 22 pencils, the colour panel, the side buttons and
the round brush.

Geometry the game depends on (design units, origin bottom left):
- paper and line art: 449 x 468 centred at (382.5, 596.36), so x 158..607, y 362..830 (the top of
  the picture area is 830.44);
- the picture area where paint is accepted: 159.37 <= x <= 607.66, 259.51 <= y <= 830.44; the
  band below y 362 lies under the colour panel;
- the brush is 38 across (radius 19), so paint reaches 19 beyond the area: the frame, centred at
  (382.5, 540.95), is 480 x 620 (x 142.5..622.5, y 231..851, on the phone's screen), opaque
  everywhere outside the paper window;
- the panel covers y 195.45..311.45 across x 147.5..621.5, from the foot of the phone's screen
  (y 195), and frames the pencil strip, whose window is 330 x 85 with its lower-left corner at
  (215.29, 220.44): five whole pencils, 66 wide; the strip's arrows stand either side of it.
  The panel stands at (384.5, 253.45) and its plate at (384.5, 262.94), 5.5 and 24 higher than
  at 247.95 and 238.95, where a panel holding the strip would have hung below the screen;
- the magic fill's button stands on the board's right at (699.98, 736.63), as the eraser does
  across the phone.
"""

import math

import cairo
from PIL import Image, ImageChops, ImageFilter

import style as S

PAPER_W, PAPER_H = 449, 468
FRAME_W, FRAME_H = 480, 620
FRAME_CENTER = (382.5, 540.95)
PAPER_CENTER = (382.5, 596.36)
# the paper's window inside the frame image (pixels, origin top left)
WINDOW_X = PAPER_CENTER[0] - PAPER_W / 2 - (FRAME_CENTER[0] - FRAME_W / 2)       # 15.5
WINDOW_Y = (FRAME_CENTER[1] + FRAME_H / 2) - (PAPER_CENTER[1] + PAPER_H / 2)     # 20.6

# one friendly subject per page; page 1 is open enough that most of a stroke shows paint
PAGES = ["butterfly", "teddy-bear", "castle", "unicorn", "cherry-blossom", "house", "snail",
         "owl", "crown", "rabbit-face"]
FRAME_COLOURS = [S.PINK, S.LILAC, S.SKY, S.MINT, S.YELLOW, S.PINK, S.LILAC, S.SKY, S.MINT,
                 S.ORANGE]
OUTLINE = S.PLUM_DARK


def line_art(name):
    """A colouring page from a flat emoji: the borders between its colour regions become dark
    outlines 5 px wide on a transparent page, so every region is a shape to fill."""
    art = S.emoji(name, 420, 420)
    pad = 12
    img = Image.new("RGBA", (art.width + 2 * pad, art.height + 2 * pad), (0, 0, 0, 0))
    img.alpha_composite(art, (pad, pad))
    flat = Image.new("RGB", img.size, (255, 255, 255))
    flat.paste(img, mask=img.getchannel("A"))
    # a few flat colours: shading gradients would otherwise draw lines of their own
    flat = flat.quantize(colors=12, method=Image.Quantize.MEDIANCUT,
                         dither=Image.Dither.NONE).convert("RGB")
    solid = img.getchannel("A").point(lambda v: 255 if v > 128 else 0)
    edges = Image.new("L", img.size, 0)
    for channel in (*flat.split(), solid):
        e = channel.filter(ImageFilter.FIND_EDGES).point(lambda v: 255 if v > 24 else 0)
        edges = ImageChops.lighter(edges, e)
    # the filter sees the picture's own edge as a line: wipe the padding
    keep = Image.new("L", img.size, 0)
    keep.paste(255, (pad // 2, pad // 2, img.width - pad // 2, img.height - pad // 2))
    edges = ImageChops.multiply(edges, keep)
    edges = edges.filter(ImageFilter.MaxFilter(5))
    # soften the staircase a little, keeping the line's core fully opaque
    edges = edges.filter(ImageFilter.GaussianBlur(0.6)).point(lambda v: 255 if v > 100 else int(v * 2.5))
    lines = Image.new("RGBA", img.size, (*OUTLINE, 0))
    lines.putalpha(edges)
    page = Image.new("RGBA", (PAPER_W, PAPER_H), (0, 0, 0, 0))
    S.paste_center(page, lines, PAPER_W / 2, PAPER_H / 2)
    return page


def paper():
    """Plain white paper with softly rounded corners (the frame hides its edge anyway)."""
    surf, cr = S.canvas(PAPER_W, PAPER_H)
    cr.rectangle(0, 0, PAPER_W, PAPER_H)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    return S.to_image(surf)


def frame(colour, seed):
    """The page frame: opaque colour with a pattern of hearts and dots all around a transparent
    window exactly over the paper, and a white rim along the window."""
    surf, cr = S.canvas(FRAME_W, FRAME_H)
    # a pixel of clear margin all round: the frame is a whole object, not cut by its picture
    S.rounded_rect(cr, 1, 1, FRAME_W - 2, FRAME_H - 2, 25)
    cr.clip_preserve()
    cr.set_source(S.vgradient(0, FRAME_H, S.mix(colour, S.WHITE, 0.25), S.mix(colour, S.PLUM, 0.15)))
    cr.fill()
    r = S.rng(seed)
    cr.set_source_rgba(1, 1, 1, 0.45)
    cr.new_path()
    for i in range(60):
        x, y = r.uniform(6, FRAME_W - 6), r.uniform(6, FRAME_H - 6)
        if i % 3 == 0:
            S.heart_path(cr, x, y, 14)
        else:
            cr.arc(x, y, 4, 0, 2 * math.pi)
        cr.fill()
    # the rim, then the window itself
    rim = 5
    cr.rectangle(WINDOW_X - rim, WINDOW_Y - rim, PAPER_W + 2 * rim, PAPER_H + 2 * rim)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_CLEAR)
    cr.rectangle(WINDOW_X, WINDOW_Y, PAPER_W, PAPER_H)
    cr.fill()
    return S.to_image(surf)


def pages():
    for p, (name, colour) in enumerate(zip(PAGES, FRAME_COLOURS), start=1):
        S.save_png(line_art(name), f"page{p}stroke.png")
        S.save_png(paper(), f"page{p}whitepart.png")
        S.save_png(frame(colour, f"page{p}bg"), f"page{p}bg.png")


# --------------------------------------------------------------------------- pencils
# A pencil is 66 x 84: 22 of them side by side are 1452 wide, filling the strip's 1464 (narrower
# pencils left an empty stretch at the end, under the "more" chevron). The body
# (pencilpart2) carries the wood, the outline and the metal ring; the tip (pencilpart1), laid at
# its centre, is white where the colour goes, so its tint is the colour exactly.
PENCIL_W, PENCIL_H = 66, 84


def _pencil_outline(cr, inset=0.0):
    w = PENCIL_W
    left, right = 15 + inset, w - 15 - inset
    cr.move_to(w / 2, 6 + inset * 1.6)            # the lead's point
    cr.line_to(right, 30)
    cr.line_to(right, 76 - inset)
    cr.line_to(left, 76 - inset)
    cr.line_to(left, 30)
    cr.close_path()


def pencil_body():
    surf, cr = S.canvas(PENCIL_W, PENCIL_H)
    w = PENCIL_W
    _pencil_outline(cr)
    cr.set_source_rgb(*S.rgb((246, 214, 160)))      # bare wood
    cr.fill_preserve()
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    # the metal ring and the pink rubber at the bottom
    S.rounded_rect(cr, 14, 70, w - 28, 12, 4)
    cr.set_source_rgb(*S.rgb(S.PINK))
    cr.fill_preserve()
    cr.set_line_width(2)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    return S.to_image(surf)


def pencil_tip():
    """White lead and white body (tinted by the game), with a light shade down one side so the
    pencil looks round; everything else transparent."""
    surf, cr = S.canvas(PENCIL_W, PENCIL_H)
    w = PENCIL_W
    # the coloured body
    cr.rectangle(17, 32, w - 34, 38)
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    cr.rectangle(w / 2 + 5, 32, 7, 38)
    cr.set_source_rgb(0.85, 0.85, 0.85)
    cr.fill()
    # the coloured lead
    cr.move_to(w / 2, 8)
    cr.line_to(w / 2 + 6, 19)
    cr.line_to(w / 2 - 6, 19)
    cr.close_path()
    cr.set_source_rgb(1, 1, 1)
    cr.fill()
    return S.to_image(surf)


def pick_mark():
    """The glow behind the chosen pencil (as big as a pencil, so the strip does not clip it)."""
    surf, cr = S.canvas(PENCIL_W, PENCIL_H)
    g = cairo.RadialGradient(PENCIL_W / 2, PENCIL_H / 2, 6, PENCIL_W / 2, PENCIL_H / 2, PENCIL_H / 2)
    g.add_color_stop_rgba(0, *S.rgb(S.YELLOW_LIGHT, 1.0))
    g.add_color_stop_rgba(0.75, *S.rgb(S.YELLOW, 0.85))
    g.add_color_stop_rgba(1, *S.rgb(S.YELLOW, 0.0))
    S.rounded_rect(cr, 1, 1, PENCIL_W - 2, PENCIL_H - 2, 16)
    cr.set_source(g)
    cr.fill()
    return S.to_image(surf)


# --------------------------------------------------------------------------- panel
PANEL_W, PANEL_H = 474, 116           # centred (384.5, 253.45): y 195.45..311.45
PLATE_W, PLATE_H = 410, 96            # centred (384.5, 262.94): x 179.5..589.5, y 214.94..310.94
# the strip's window inside the plate (pixels, origin top left)
STRIP_X = 215.29 - (384.5 - PLATE_W / 2)         # 35.8
STRIP_Y = (262.94 + PLATE_H / 2) - (220.44 + 85)  # 5.5


def panel():
    img = S.rounded_panel(PANEL_W, PANEL_H, fill=S.PINK_LIGHT, border=S.WHITE, radius=S.SCREEN_RADIUS)
    S.save_png(img, "colopanelpart1.png")


def plate():
    """The strip's bed; its arrows are buttons of their own, either side of it."""
    surf, cr = S.canvas(PLATE_W, PLATE_H)
    S.rounded_rect(cr, STRIP_X - 8, STRIP_Y - 4, 330 + 16, 85 + 8, 14)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.fill()
    S.rounded_rect(cr, STRIP_X - 3, STRIP_Y, 330 + 6, 85, 10)
    cr.set_source_rgb(*S.rgb(S.PINK_PALE))
    cr.fill()
    S.save_png(S.to_image(surf), "colopanelpart2.png")


# The strip's arrows stand on the panel at (183, 262.95) and (582, 262.95): the panel runs
# x 147.5..621.5 and the strip's window 215.29..545.29, so 60 x 84 buttons (153..213 and
# 552..612) sit between the two, a finger's width each.
ARROW_W, ARROW_H = 60, 84


def strip_arrow(direction):
    surf, cr = S.canvas(ARROW_W, ARROW_H)
    S.rounded_rect(cr, 3, 3, ARROW_W - 6, ARROW_H - 6, 16)
    cr.set_source(S.vgradient(3, ARROW_H - 3, S.HOT_PINK, S.mix(S.HOT_PINK, S.PLUM, 0.25)))
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.stroke()
    cx, cy = ARROW_W / 2, ARROW_H / 2
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(8)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.move_to(cx - direction * 7, cy - 16)
    cr.line_to(cx + direction * 7, cy)
    cr.line_to(cx - direction * 7, cy + 16)
    cr.stroke()
    return S.to_image(surf)


# --------------------------------------------------------------------------- side buttons
# 90 x 100 like the page buttons (x 22.5..112.5); the rows are about 109 apart.

def _eraser_icon(size):
    surf, cr = S.canvas(size, size)
    cr.translate(size / 2, size / 2)
    cr.rotate(-math.pi / 5)
    w, h = size * 0.78, size * 0.4
    S.rounded_rect(cr, -w / 2, -h / 2, w, h, 6)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.fill()
    S.rounded_rect(cr, -w / 2, -h / 2, w * 0.42, h, 6)
    cr.set_source_rgb(*S.rgb(S.PINK))
    cr.fill()
    S.rounded_rect(cr, -w / 2, -h / 2, w, h, 6)
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.stroke()
    return S.to_image(surf)


def _undo_icon(size):
    surf, cr = S.canvas(size, size)
    c = size / 2
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    for lw, col in ((14, S.SKY_DARK), (8, S.WHITE)):
        cr.set_line_width(lw)
        cr.set_source_rgb(*S.rgb(col))
        cr.arc(c, c + 4, size * 0.3, math.pi * 1.05, math.pi * 2.25)
        cr.stroke()
        # the arrow head at the start of the arc, pointing back
        hx, hy = c - size * 0.3, c + 4
        cr.move_to(hx - 12, hy - 12)
        cr.line_to(hx, hy + 2)
        cr.line_to(hx + 13, hy - 11)
        cr.stroke()
    return S.to_image(surf)


def _fill_icon(size):
    """The magic fill: a paint bucket pouring, with the magic wand's sparkle over it."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    bucket = S.emoji("bucket", int(size * 0.72))
    S.paste_center(img, bucket, size * 0.44, size * 0.58)
    S.paste_center(img, S.sparkle(int(size * 0.42), S.WHITE, S.YELLOW), size * 0.76, size * 0.24)
    return img


def side_buttons():
    w, h = 90, 100
    S.save_png(S.glossy_button(w, S.ROSE, "wastebasket", height=h, border_width=5, icon_scale=0.6),
               "deletebtn.png")
    S.save_png(S.glossy_button(w, S.LILAC, _eraser_icon(80), height=h, border_width=5, icon_scale=0.7),
               "eraserbtn.png")
    S.save_png(S.glossy_button(w, S.SKY, _undo_icon(80), height=h, border_width=5, icon_scale=0.7),
               "undobtn.png")
    S.save_png(S.glossy_button(w, S.MINT, _fill_icon(80), height=h, border_width=5, icon_scale=0.75),
               "magicfillbtn.png")
    # the ring that stays around the eraser or the magic fill while it is the tool: 54 from its
    # centre at most, inside a 116 x 124 picture with a clear margin all round
    rw, rh = w + 26, h + 24
    surf, cr = S.canvas(rw, rh)
    cr.arc(rw / 2, rh / 2 - 2, 50, 0, 2 * math.pi)
    cr.set_line_width(8)
    cr.set_source_rgba(*S.rgb(S.YELLOW, 0.95))
    cr.stroke()
    S.save_png(S.to_image(surf), "Color_tool_mark.png")


def brush():
    """The paint brush: a white disc 38 across whose core (34 across) is fully opaque, with a
    2-unit soft edge; white, so the tint is the pencil's colour exactly."""
    size = 38
    surf, cr = S.canvas(size, size)
    g = cairo.RadialGradient(size / 2, size / 2, 17, size / 2, size / 2, 19)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    cr.arc(size / 2, size / 2, 19, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill()
    S.save_png(S.to_image(surf), "Color_Brush_Size_1.png")


def generate(ctx):
    pages()
    S.save_png(pencil_body(), "pencilpart2.png")
    S.save_png(pencil_tip(), "pencilpart1.png")
    S.save_png(pick_mark(), "Color_pick_mark.png")
    panel()
    plate()
    S.save_png(strip_arrow(-1), "Color_strip_back.png")
    S.save_png(strip_arrow(+1), "Color_strip_on.png")
    side_buttons()
    brush()
