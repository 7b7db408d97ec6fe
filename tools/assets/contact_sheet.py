#!/usr/bin/python3
"""Lays out pictures from assets/images/ on one sheet, each at its real size (1:1) over a
checkerboard (so transparency shows) with its name and size below, to look at the art.

    /usr/bin/python3 tools/assets/contact_sheet.py /tmp/sheet.png                # everything
    /usr/bin/python3 tools/assets/contact_sheet.py /tmp/sheet.png 'level*' phone  # by pattern
"""

import fnmatch
import sys
from pathlib import Path

from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))
import style as S  # noqa: E402

WIDTH = 1600
GAP = 12
LABEL = 16


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    out = Path(sys.argv[1])
    patterns = sys.argv[2:] or ["*"]
    folder = S.REPO_ROOT / "assets" / "images"
    files = sorted(p for p in folder.glob("*.png")
                   if any(fnmatch.fnmatch(p.stem, pat) or fnmatch.fnmatch(p.name, pat)
                          for pat in patterns))
    if not files:
        print("contact_sheet: no pictures match", file=sys.stderr)
        return 1
    imgs = [Image.open(p).convert("RGBA") for p in files]
    x = y = GAP
    row_h = 0
    places = []
    for img in imgs:
        w = min(img.width, WIDTH - 2 * GAP)
        if x + w > WIDTH - GAP and x > GAP:
            x, y = GAP, y + row_h + LABEL + GAP
            row_h = 0
        places.append((x, y))
        x += max(w, 90) + GAP
        row_h = max(row_h, img.height)
    height = y + row_h + LABEL + GAP
    sheet = Image.new("RGBA", (WIDTH, height), (205, 205, 205, 255))
    d = ImageDraw.Draw(sheet)
    for yy in range(0, height, 16):
        for xx in range(0, WIDTH, 16):
            if (xx // 16 + yy // 16) % 2:
                d.rectangle([xx, yy, xx + 15, yy + 15], fill=(180, 180, 180, 255))
    f = S.font(S.FONT_READ_REGULAR, 12)
    for p, img, (px, py) in zip(files, imgs, places):
        sheet.alpha_composite(img, (px, py))
        d.text((px, py + img.height + 1), f"{p.stem} {img.width}x{img.height}", font=f,
               fill=(40, 20, 40, 255))
    sheet.convert("RGB").save(out)
    print(f"contact_sheet: {len(files)} pictures -> {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
