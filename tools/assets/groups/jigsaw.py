"""The jigsaw's ten pictures: "puzzle%d.png" (the finished picture), "puzzle%dshadow.png" (the
outline the pieces are laid on: the same canvas, the picture faded, the cuts dashed) and the
four pieces "puzzle%dpiece%d.png"; and the star burst "complete_star_running_particle.plist".

Where the pieces go. The game centres the picture and its outline at (392.49, 603.85) and puts
placed piece k with its canvas centre on a target of its own for each picture (the table
below, design units). So every piece is a cut-out of the picture on a canvas padded with
transparency until its centre is that target: laid on its target it covers exactly its own
pixels of the picture (the padding is chosen by parity so that the canvas's pixel grid is
within 0.25 px of the picture's), and the four together give the picture back, pixel for
pixel, with no gap and no overlap (each pixel of the picture belongs to exactly one piece).

Size and cuts. The targets do not come from one grid, so each picture gets its own size and its
own four cuts (a vertical cut above and one below the horizontal cut, which itself steps from
its left to its right height), chosen by a small search that keeps the padded canvases as
small and even as possible while the picture stays as large as the targets allow: x within the
phone's screen (159..608), the top at most 852 (the screen ends at 826: a tall picture rests
on the bezel). Every inner edge carries one round jigsaw knob (22 px out), so a piece reads as
a puzzle piece and has one way in.
"""

import math

import cairo
from PIL import Image, ImageChops, ImageDraw

import style as S

CENTRE = (392.49, 603.85)
TARGETS = {
    1: [(346.56, 724.15), (475.85, 706.18), (308.12, 484.05), (474.35, 483.05)],
    2: [(325.10, 716.16), (458.38, 725.65), (303.13, 484.55), (483.84, 494.03)],
    3: [(279.17, 695.70), (471.86, 704.18), (277.18, 516.49), (507.80, 503.02)],
    4: [(312.12, 720.66), (469.86, 720.66), (296.14, 487.54), (488.33, 487.54)],
    5: [(277.18, 681.22), (508.30, 681.72), (294.15, 527.97), (491.82, 528.47)],
    6: [(325.60, 712.17), (464.37, 712.17), (306.63, 485.54), (480.84, 485.54)],
    7: [(350.06, 728.64), (428.43, 726.65), (303.13, 481.05), (480.84, 482.05)],
    8: [(295.15, 657.76), (492.32, 668.74), (274.68, 540.45), (509.79, 540.45)],
    9: [(294.65, 682.72), (489.83, 682.72), (275.68, 517.99), (508.30, 518.49)],
    10: [(299.64, 729.64), (483.34, 731.14), (314.61, 487.04), (468.36, 484.55)],
}
KNOB = 22          # how far a knob stands out of its edge
MARGIN = KNOB + 2  # room the search keeps for it

# (subject, backdrop top, backdrop bottom, little things around it)
SCENES = {
    1: ("castle", S.SKY_LIGHT, S.MINT_LIGHT, ["rainbow", "sparkles", "tulip"]),
    2: ("unicorn", S.PINK_LIGHT, S.LILAC_LIGHT, ["glowing-star", "cloud", "blossom"]),
    3: ("teddy-bear", S.YELLOW_LIGHT, S.PINK_LIGHT, ["balloon", "lollipop", "heart-with-ribbon"]),
    4: ("rocket", (60, 52, 130), (120, 90, 190), ["ringed-planet", "glowing-star", "crescent-moon"]),
    5: ("spouting-whale", S.SKY_LIGHT, S.SKY, ["sun", "tropical-fish", "spiral-shell"]),
    6: ("sunflower", S.SKY_LIGHT, S.MINT_LIGHT, ["butterfly", "honeybee", "lady-beetle"]),
    7: ("giraffe", (255, 236, 200), S.YELLOW_LIGHT, ["sun", "deciduous-tree", "cloud"]),
    8: ("locomotive", S.LILAC_LIGHT, S.SKY_LIGHT, ["cloud", "sun", "deciduous-tree"]),
    9: ("butterfly", S.MINT_LIGHT, S.YELLOW_LIGHT, ["tulip", "cherry-blossom", "sun"]),
    10: ("birthday-cake", S.PINK_PALE, S.LILAC_LIGHT, ["party-popper", "balloon", "wrapped-gift"]),
}


# --------------------------------------------------------------------------- layout search


def _best_cut(a, b, lo_edge, hi_edge):
    """The cut between two pieces whose canvases are centred at a < b: the one that keeps
    both canvas widths (or heights) small and alike."""
    best = None
    c = a + 25
    while c < b - 25:
        wa = 2 * max(a - lo_edge, c + MARGIN - a)
        wb = 2 * max(b - (c - MARGIN), hi_edge - b)
        cost = wa * wa + wb * wb
        if best is None or cost < best[0]:
            best = (cost, c)
        c += 1
    return best


def layout(n):
    """(w, h, x_top, x_bottom, y_left, y_right) of picture n, design units."""
    t = TARGETS[n]
    cx, cy = CENTRE
    best = None
    for w in range(200, 432, 2):
        lo, hi = cx - w / 2, cx + w / 2
        if lo > min(t[0][0], t[2][0]) - 30 or hi < max(t[1][0], t[3][0]) + 30:
            continue
        top_cut = _best_cut(t[0][0], t[1][0], lo, hi)
        bottom_cut = _best_cut(t[2][0], t[3][0], lo, hi)
        if not top_cut or not bottom_cut:
            continue
        for h in range(200, 520, 2):
            bottom, top = cy - h / 2, cy + h / 2
            if top > 852 or bottom > min(t[2][1], t[3][1]) - 30 or top < max(t[0][1], t[1][1]) + 30:
                continue
            left_cut = _best_cut(t[2][1], t[0][1], bottom, top)
            right_cut = _best_cut(t[3][1], t[1][1], bottom, top)
            if not left_cut or not right_cut:
                continue
            # small, even canvases; a larger picture is worth a little
            cost = top_cut[0] + bottom_cut[0] + left_cut[0] + right_cut[0] - 2.0 * w * h
            if best is None or cost < best[0]:
                best = (cost, w, h, top_cut[1], bottom_cut[1], left_cut[1], right_cut[1])
    return best[1:]


# --------------------------------------------------------------------------- cutting

# one knob, in edge units: u along the edge (centred), v out of it
_KNOB_CURVES = [((-8, 0), (-6, 5), (-10, 9)), ((-17, 16), (-12, KNOB), (0, KNOB)),
                ((12, KNOB), (17, 16), (10, 9)), ((6, 5), (8, 0), (13, 0))]


def _edge_with_knob(p0, p1, centre_t, side):
    """A flattened path (pixel points) from p0 to p1 with one knob at fraction centre_t of the
    way, standing out to the left (side +1) or right (-1) of the direction of travel."""
    (x0, y0), (x1, y1) = p0, p1
    length = math.hypot(x1 - x0, y1 - y0)
    dx, dy = (x1 - x0) / length, (y1 - y0) / length
    nx, ny = dy * side, -dx * side
    cu = centre_t * length

    def at(u, v):
        return (x0 + dx * (cu + u) + nx * v, y0 + dy * (cu + u) + ny * v)

    surf = cairo.ImageSurface(cairo.FORMAT_A8, 1, 1)
    cr = cairo.Context(surf)
    cr.set_tolerance(0.05)
    cr.move_to(x0, y0)
    cr.line_to(*at(-13, 0))
    for c1, c2, end in _KNOB_CURVES:
        cr.curve_to(*at(*c1), *at(*c2), *at(*end))
    cr.line_to(x1, y1)
    pts = []
    for kind, p in cr.copy_path_flat():
        if p:
            pts.append(p)
    return pts


def _polygon_mask(size, points):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).polygon(points, fill=255)
    return m


def piece_masks(n, w, h, x_top, x_bottom, y_left, y_right):
    """Four binary masks of the picture's canvas (pixels, y down) that share out every pixel."""
    lo, top = CENTRE[0] - w / 2, CENTRE[1] + h / 2
    X = lambda x: x - lo
    Y = lambda y: top - y
    far = 60
    r = S.rng(f"puzzle{n}.png")
    side = lambda: 1 if r.random() < 0.5 else -1
    # the horizontal cut: left height, a smooth step in the middle, right height
    a, b = min(x_top, x_bottom) - 10, max(x_top, x_bottom) + 10
    a_w, b_w = a - lo, lo + w - b
    left = _edge_with_knob((X(lo) - far, Y(y_left)), (X(a), Y(y_left)), (a_w / 2 + far) / (a_w + far), side())
    step = [(X(a + (b - a) * k / 12), Y(y_left + (y_right - y_left) * (0.5 - 0.5 * math.cos(math.pi * k / 12))))
            for k in range(13)]
    right = _edge_with_knob((X(b), Y(y_right)), (X(lo + w) + far, Y(y_right)), (b_w / 2) / (b_w + far), side())
    horizontal = left + step + right
    above = _polygon_mask((w, h), horizontal + [(X(lo + w) + far, -far), (X(lo) - far, -far)])
    # the vertical cuts, each with its knob halfway along its own part
    bottom = CENTRE[1] - h / 2
    upper_mid = (top - max(y_left, y_right)) / 2           # pixels from the top
    lower_mid = top - (bottom + min(y_left, y_right)) / 2
    v_top = _edge_with_knob((X(x_top), -far), (X(x_top), h + far), (upper_mid + far) / (h + 2 * far), side())
    v_bottom = _edge_with_knob((X(x_bottom), -far), (X(x_bottom), h + far), (lower_mid + far) / (h + 2 * far), side())
    left_of_top = _polygon_mask((w, h), v_top + [(-far, h + far), (-far, -far)])
    left_of_bottom = _polygon_mask((w, h), v_bottom + [(-far, h + far), (-far, -far)])
    below = ImageChops.invert(above)
    return [ImageChops.multiply(above, left_of_top),
            ImageChops.multiply(above, ImageChops.invert(left_of_top)),
            ImageChops.multiply(below, left_of_bottom),
            ImageChops.multiply(below, ImageChops.invert(left_of_bottom))]


# --------------------------------------------------------------------------- drawing


def picture(n, w, h):
    subject, top_col, bottom_col, extras = SCENES[n]
    surf, cr = S.canvas(w, h)
    S.rounded_rect(cr, 0, 0, w, h, 26)
    cr.clip()
    cr.set_source(S.vgradient(0, h, top_col, bottom_col))
    cr.paint()
    r = S.rng(f"puzzle{n}.png")
    dark = n == 4
    for _ in range(26):
        x, y = r.uniform(0, w), r.uniform(0, h)
        S.star_path(cr, x, y, r.uniform(5, 10), r.uniform(2, 4), round_tips=1)
        cr.set_source_rgba(1, 1, 0.8 if dark else 1, 0.75 if dark else 0.55)
        cr.fill()
    # a soft ground for the subject to stand on
    cr.save()
    cr.translate(w / 2, h * 0.93)
    cr.scale(w * 0.62, h * 0.16)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.45 if not dark else 0.15)
    cr.fill()
    cr.reset_clip()
    S.rounded_rect(cr, 4, 4, w - 8, h - 8, 22)
    cr.set_line_width(8)
    cr.set_source_rgb(1, 1, 1)
    cr.stroke()
    img = S.to_image(surf)
    # the subject fills the middle; three little things sit in the corners, one per piece's
    # quarter, so every piece shows something of its own
    size = int(min(w, h) * 0.72)
    main = S.drop_shadow(S.outline(S.emoji(subject, size), 6, S.WHITE), offset=(0, 6), blur=6, alpha=0.3)
    S.paste_center(img, main, w / 2, h * 0.54)
    small = int(min(w, h) * 0.2)
    for (fx, fy), name in zip(((0.17, 0.13), (0.83, 0.13), (0.83, 0.88)), extras):
        S.paste_center(img, S.emoji(name, small), w * fx, h * fy)
    # nothing outside the rounded card
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), 26, fill=255)
    img.putalpha(ImageChops.multiply(img.getchannel("A"), mask))
    return img


def outline_picture(img, masks):
    """The outline: the picture faded to a pale ghost, the cuts dashed over it."""
    w, h = img.size
    ghost = img.convert("LA").convert("RGBA")
    ghost = Image.blend(ghost, Image.new("RGBA", (w, h), (255, 255, 255, 255)), 0.55)
    ghost.putalpha(img.getchannel("A").point(lambda v: int(v * 0.8)))
    out = S.tint(ghost, S.LILAC, 0.35)
    out.putalpha(ghost.getchannel("A"))
    # cut lines: where a pixel's piece differs from its neighbour's
    owner = Image.new("L", (w, h), 0)
    for k, m in enumerate(masks):
        owner.paste(k * 60 + 30, mask=m)
    px = owner.load()
    line = Image.new("L", (w, h), 0)
    lp = line.load()
    alpha = img.getchannel("A").load()
    for y in range(h):
        for x in range(w):
            if alpha[x, y] == 0:
                continue
            v = px[x, y]
            if (x + 1 < w and px[x + 1, y] != v) or (y + 1 < h and px[x, y + 1] != v):
                if (x // 6 + y // 6) % 2 == 0:
                    lp[x, y] = 255
    line = line.filter(__import__("PIL.ImageFilter", fromlist=["MaxFilter"]).MaxFilter(3))
    ink = Image.new("RGBA", (w, h), S.PLUM + (200,))
    ink.putalpha(line.point(lambda v: int(v * 0.8)))
    out.alpha_composite(ink)
    return out


def pieces(n):
    w, h, x_top, x_bottom, y_left, y_right = layout(n)
    img = picture(n, w, h)
    masks = piece_masks(n, w, h, x_top, x_bottom, y_left, y_right)
    S.save_png(img, f"puzzle{n}.png")
    S.save_png(outline_picture(img, masks), f"puzzle{n}shadow.png")
    lo, top = CENTRE[0] - w / 2, CENTRE[1] + h / 2
    for k, (mask, (tx, ty)) in enumerate(zip(masks, TARGETS[n]), start=1):
        cut = img.copy()
        cut.putalpha(ImageChops.multiply(img.getchannel("A"), mask))
        box = cut.getchannel("A").getbbox()
        # canvas centred on the target, holding the piece; its parity keeps the pixel grids
        # within a quarter pixel of each other
        px, py = tx - lo, top - ty  # target in picture pixels (y down)
        half_w = max(px - box[0], box[2] - px) + 1
        half_h = max(py - box[1], box[3] - py) + 1
        cw = _aligned(2 * half_w, px)
        ch = _aligned(2 * half_h, py)
        ox, oy = round(px - cw / 2), round(py - ch / 2)
        canvas = Image.new("RGBA", (cw, ch), (0, 0, 0, 0))
        canvas.alpha_composite(cut.crop((ox, oy, ox + cw, oy + ch)) if ox >= 0 and oy >= 0 else
                               _crop_padded(cut, ox, oy, cw, ch))
        S.save_png(canvas, f"puzzle{n}piece{k}.png")


def _aligned(size, centre):
    """The even or odd canvas size (>= size) whose left edge, centred at `centre`, falls
    closest to a whole pixel."""
    s = int(math.ceil(size))
    best = min((s, s + 1), key=lambda c: abs((centre - c / 2) - round(centre - c / 2)))
    return best


def _crop_padded(img, ox, oy, cw, ch):
    out = Image.new("RGBA", (cw, ch), (0, 0, 0, 0))
    out.alpha_composite(img, (-ox, -oy))
    return out


def star_burst():
    """"complete_star_running_particle.plist": golden stars running out of the finished
    picture's centre in every direction for 1 s, each living ~1.4 s: about 110 at once at
    most, all gone 2.6 s after the start."""
    params = {
        "maxParticles": 110,
        "duration": 1.0,
        "emitterType": 0,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 260.0, "speedVariance": 80.0,
        "particleLifespan": 1.2, "particleLifespanVariance": 0.3,
        "gravityx": 0.0, "gravityy": -120.0,
        "sourcePositionVariancex": 60.0, "sourcePositionVariancey": 60.0,
        "startParticleSize": 36.0, "startParticleSizeVariance": 6.0,
        "finishParticleSize": 14.0, "finishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 90.0,
        "rotationEnd": 360.0, "rotationEndVariance": 180.0,
        "blendFuncSource": S.GL_SRC_ALPHA,
        "blendFuncDestination": S.GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": "Blast_star.png",
    }
    params.update(S.color_keys("startColor", S.YELLOW, 1.0))
    params.update({"startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.1,
                   "startColorVarianceBlue": 0.3, "startColorVarianceAlpha": 0.0})
    params.update(S.color_keys("finishColor", S.HOT_PINK, 0.0))
    S.particle_plist("complete_star_running_particle.plist", params)


def generate(ctx):
    for n in range(1, 11):
        pieces(n)
    star_burst()
