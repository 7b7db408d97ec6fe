#!/usr/bin/python3
"""Lays out pictures from assets/images/ on one sheet, each at its real size (1:1) over a
checkerboard (so transparency shows) with its name and size below, to look at the art.

    /usr/bin/python3 tools/assets/contact_sheet.py /tmp/sheet.png                # everything
    /usr/bin/python3 tools/assets/contact_sheet.py /tmp/sheet.png 'level*' phone  # by pattern

With --screens it lays out screenshots instead: the first screen of each of the 28 menu entries
beside a later state (its finished picture where the layout test plays one to its end), from
the pictures the layout test writes when TIARA_LAYOUT_SHOTS names a folder:

    TIARA_LAYOUT_SHOTS=/tmp/shots build/dev/tests/game_tests --gtest_filter='LayoutTest.*'
    /usr/bin/python3 tools/assets/contact_sheet.py --screens /tmp/shots docs/screens.png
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


# menu entry -> (name, first screen, later state): stems of the layout test's shots
SCREENS = {
    1: ("Toy phone", "ToyPhoneInEveryState-at_rest", "ToyPhoneInEveryState-talking"),
    2: ("Dress up", "DressUpFromFirstChoiceToTheBanner-dresses_offered",
        "DressUpFromFirstChoiceToTheBanner-dressed__banner_shown"),
    4: ("Colouring", "PagedActivitiesStayOnTheirScreenOnEveryPage-entry_4_page_1",
        "PagedActivitiesStayOnTheirScreenOnEveryPage-entry_4_page_10"),
    6: ("Rhymes", "PagedActivitiesStayOnTheirScreenOnEveryPage-entry_6_page_1",
        "PagedActivitiesStayOnTheirScreenOnEveryPage-entry_6_page_10"),
    8: ("Messages", "MessageChatWithTheKeyboardOpenOnEveryPage-the_prince_s_first_message",
        "MessageChatWithTheKeyboardOpenOnEveryPage-answered"),
    9: ("Jigsaw", "JigsawOnEveryPictureFromTrayToFinishedPicture-picture_1_on_the_tray",
        "JigsawOnEveryPictureFromTrayToFinishedPicture-picture_1_finished"),
    10: ("Scratch", "ScratchEveryCoverAndPicture-the_first_picture",
         "ScratchEveryCoverAndPicture-cover_3_picture_8"),
    12: ("Instruments", "EveryInstrumentAndThePianoPlayingASong-instrument_1",
         "EveryInstrumentAndThePianoPlayingASong-the_piano_playing_its_first_song"),
    13: ("Castle", "CastleOnEverySetAndDone-set_0",
         "CastleOnEverySetAndDone-a_tower_placed__done_and_delete_shown"),
    14: ("Cake", "CakeFromPaintingToEating-a_plain_cake", "CakeFromPaintingToEating-ready_to_eat"),
    15: ("Princess run", "PrincessRunInItsWindow-running", "PrincessRunInItsWindow-jumping"),
    16: ("Sliding tiles", "SlidingTilesOnEveryPicture-picture_1", "SlidingTilesOnEveryPicture-picture_30"),
    20: ("Connect the dots", "ConnectTheDotsOnEveryPictureAndItsRevealedPicture-picture_1_dots",
         "ConnectTheDotsOnEveryPictureAndItsRevealedPicture-picture_1_revealed"),
    22: ("Tables", "PagedActivitiesStayOnTheirScreenOnEveryPage-entry_22_page_1",
         "PagedActivitiesStayOnTheirScreenOnEveryPage-entry_22_page_10"),
}
PLAIN = {3: "Pony care", 5: "Surprise eggs", 7: "Memory", 11: "Find the gift", 17: "ABC",
         18: "123", 19: "Counting", 21: "Letter match", 23: "Plus", 24: "Minus", 25: "Times",
         26: "Divide", 27: "Number words", 28: "Missing letter"}
for n, name in PLAIN.items():
    SCREENS[n] = (name, f"EveryPlainActivityStaysOnItsScreen-entry_{n}_at_the_start",
                  f"EveryPlainActivityStaysOnItsScreen-entry_{n}_after_4_5_s")

SHOT_W, SHOT_H = 192, 256   # a quarter of the design size
PER_ROW = 4                 # entries a row, each as two shots side by side


def screens(folder: Path, out: Path) -> int:
    f = S.font(S.FONT_READ_REGULAR, 14)
    cell_w, cell_h = 2 * SHOT_W + GAP, SHOT_H + LABEL + 6
    rows = (len(SCREENS) + PER_ROW - 1) // PER_ROW
    sheet = Image.new("RGB", (PER_ROW * (cell_w + GAP) + GAP, rows * (cell_h + GAP) + GAP),
                      (245, 240, 248))
    d = ImageDraw.Draw(sheet)
    missing = 0
    for i, n in enumerate(sorted(SCREENS)):
        name, first, later = SCREENS[n]
        x = GAP + (i % PER_ROW) * (cell_w + GAP)
        y = GAP + (i // PER_ROW) * (cell_h + GAP)
        d.text((x, y), f"{n}  {name}", font=f, fill=(60, 20, 60))
        for j, stem in enumerate((first, later)):
            path = folder / f"{stem.replace('-', '_')}.png"
            if not path.exists():
                path = folder / f"{stem}.png"
            if not path.exists():
                missing += 1
                continue
            shot = Image.open(path).convert("RGB").resize((SHOT_W, SHOT_H), Image.LANCZOS)
            sheet.paste(shot, (x + j * (SHOT_W + GAP), y + LABEL + 6))
    sheet.save(out, optimize=True)
    print(f"contact_sheet: {len(SCREENS)} entries -> {out}" + (f" ({missing} shots missing)" if missing else ""))
    return 0 if not missing else 1


def main() -> int:
    if len(sys.argv) == 4 and sys.argv[1] == "--screens":
        return screens(Path(sys.argv[2]), Path(sys.argv[3]))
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
