#!/usr/bin/env python3
"""Packs the game's assets for the browser. The frame's files (frame-assets.txt: what the main
screen and the menu need) go into a file_packager pack the page loads before the title appears.
Every other file goes into the pack activity-assets.txt names for it (one activity's, or two
activities' such as "BoxPuzzle-Scracht_view") or into the shared pack; when an entry is chosen the
page fetches the shared pack and every pack that names the entry's activity (shell.js), guided by
packs.json: each pack's size, hash and files (path, start, end).
All of them land under /assets in the page's files.
    pack-assets.py FILE_PACKAGER ASSETS_DIR FRAME_LIST ACTIVITY_LIST OUT_DIR"""
import hashlib
import json
import os
import re
import subprocess
import sys

PACKED_FOLDERS = ("images", "sounds", "voices", "fonts", "particles")
SHARED = "shared"
# the names become file names and are given to the page's script
GROUP_NAME = re.compile(r"^[A-Za-z][A-Za-z0-9_]*(-[A-Za-z][A-Za-z0-9_]*)*$")


def listed(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def main():
    packager, assets, frame_list, activity_list, out = sys.argv[1:6]
    frame = listed(frame_list)
    groups = {}
    for line in listed(activity_list):
        group, name = line.split()
        if not GROUP_NAME.match(group) or group == SHARED:
            sys.exit(f"pack-assets: activity-assets.txt names a pack {group!r}")
        groups[name] = group
    missing = [n for n in frame + list(groups) if not os.path.isfile(os.path.join(assets, n))]
    if missing:
        sys.exit("pack-assets: the lists name files that are not in assets/: " + ", ".join(missing))
    twice = sorted(set(frame) & set(groups))
    if twice:
        sys.exit("pack-assets: files in both the frame's and an activity's list: " + ", ".join(twice))

    every = []
    for folder in PACKED_FOLDERS:
        for root, _, files in os.walk(os.path.join(assets, folder)):
            every += [os.path.relpath(os.path.join(root, n), assets) for n in files]
    chosen = set(frame)
    packs = {}
    for name in sorted(n for n in every if n not in chosen):
        packs.setdefault(groups.get(name, SHARED), []).append(name)

    args = [sys.executable, packager, os.path.join(out, "assets-frame.data"),
            "--js-output=" + os.path.join(out, "assets-frame.js"), "--no-node"]
    for name in sorted(frame):
        args += ["--preload", f"{os.path.join(assets, name)}@/assets/{name}"]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)

    index = {}
    for group, names in sorted(packs.items()):
        data, files = bytearray(), []
        for name in names:
            with open(os.path.join(assets, name), "rb") as f:
                body = f.read()
            files.append([name, len(data), len(data) + len(body)])
            data += body
        with open(os.path.join(out, f"assets-{group}.data"), "wb") as f:
            f.write(data)
        index[group] = {"size": len(data), "sha256": hashlib.sha256(data).hexdigest(), "files": files}
    # packs of an earlier build that no list names any more
    for old in os.listdir(out):
        m = re.match(r"^assets-(.+)\.data$", old)
        if m and m.group(1) != "frame" and m.group(1) not in index:
            os.remove(os.path.join(out, old))
    for old in ("assets-rest.js",):
        if os.path.exists(os.path.join(out, old)):
            os.remove(os.path.join(out, old))
    with open(os.path.join(out, "packs.json"), "w", encoding="utf-8") as f:
        json.dump({"shared": SHARED, "packs": index}, f, separators=(",", ":"), sort_keys=True)


if __name__ == "__main__":
    main()
