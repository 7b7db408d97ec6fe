"""The sliding tiles' nine masks "DumyBox_1..9.png" and the grid frame "Box_grid.png".

The masks cut the tiles out of the picture and, tinted black, mark the slots: the slot left
empty shows as a dark hole. They are 160 x 218, the tile size (the thirty pictures'
visible part is 480 x 654 = 3 x 3 of them, see scratchpictures.py), all nine alike. The game
draws a mask at 1.13 times its size centred on the tile, so only its middle 88 % lands in the
tile: the mask is opaque over all of that (the cut keeps the picture only where the mask is
opaque, and a renderer that cannot blend by the target's alpha then gives the same tiles); only
its rounded corners, outside that middle, are transparent, and they round the hole's corners.

The grid lies over the tiles, centred like the picture at (382.5, 559.4), on the picture's
canvas (481 x 655, visible part x 0..479, rows 1..654): white lines on every tile edge so
each tile reads as a card of its own, and a frame round the whole.
"""

import cairo

import style as S

TILE_W, TILE_H = 160, 218
GRID_W, GRID_H = 481, 655
TOP = 1


def mask(k):
    surf, cr = S.canvas(TILE_W, TILE_H)
    S.rounded_rect(cr, 0, 0, TILE_W, TILE_H, 26)
    cr.set_source_rgb(*S.rgb(S.PLUM))
    cr.fill()
    S.save_png(S.to_image(surf), f"DumyBox_{k}.png")


def grid():
    surf, cr = S.canvas(GRID_W, GRID_H)
    w, h = 3 * TILE_W, 3 * TILE_H
    for width, colour, alpha in ((7, S.PLUM, 0.35), (4, S.WHITE, 1.0)):
        cr.set_line_width(width)
        cr.set_source_rgba(*S.rgb(colour, alpha))
        for i in range(1, 3):
            cr.move_to(i * TILE_W, TOP)
            cr.line_to(i * TILE_W, TOP + h)
            cr.move_to(0, TOP + i * TILE_H)
            cr.line_to(w, TOP + i * TILE_H)
        cr.stroke()
    # the rim stays within the outer 5 px, clear of the tiles' numbers (7 px in from the corner)
    for width, colour, alpha in ((6, S.PLUM, 0.35), (4, S.WHITE, 1.0)):
        cr.set_line_width(width)
        cr.set_source_rgba(*S.rgb(colour, alpha))
        S.rounded_rect(cr, 2, TOP + 2, w - 4, h - 4, 16)
        cr.stroke()
    S.save_png(S.to_image(surf), "Box_grid.png")


def generate(ctx):
    for k in range(1, 10):
        mask(k)
    grid()
