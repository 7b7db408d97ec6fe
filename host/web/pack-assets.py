#!/usr/bin/env python3
"""Packs the game's assets for the browser into two file_packager packs: the frame's
(frame-assets.txt: what the main screen and the menu need, loaded before the title appears) and
the rest (every other file, loaded right after). Both land under /assets in the page's files.
    pack-assets.py FILE_PACKAGER ASSETS_DIR FRAME_LIST OUT_DIR"""
import os
import subprocess
import sys

PACKED_FOLDERS = ("images", "sounds", "voices", "fonts", "particles")


def main():
    packager, assets, frame_list, out = sys.argv[1:5]
    with open(frame_list, encoding="utf-8") as f:
        frame = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    missing = [name for name in frame if not os.path.isfile(os.path.join(assets, name))]
    if missing:
        sys.exit("pack-assets: frame-assets.txt names files that are not in assets/: " + ", ".join(missing))
    every = []
    for folder in PACKED_FOLDERS:
        for root, _, files in os.walk(os.path.join(assets, folder)):
            every += [os.path.relpath(os.path.join(root, n), assets) for n in files]
    chosen = set(frame)
    rest = sorted(n for n in every if n not in chosen)
    for pack, names in (("assets-frame", sorted(frame)), ("assets-rest", rest)):
        args = [sys.executable, packager, os.path.join(out, pack + ".data"), "--js-output=" + os.path.join(out, pack + ".js"),
                "--no-node"]
        for name in names:
            args += ["--preload", f"{os.path.join(assets, name)}@/assets/{name}"]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
