#!/usr/bin/python3
"""Generates every picture, sound, font and particle file of Tiara under assets/.

    /usr/bin/python3 tools/assets/generate.py            # every group
    /usr/bin/python3 tools/assets/generate.py menu boards  # only these groups (fast iteration)
    /usr/bin/python3 tools/assets/generate.py --list       # list the groups

Groups are the modules tools/assets/groups/*.py, each with a `generate(ctx)` function; they
run in name order. After the groups, assets/CREDITS.md and assets/manifest.txt (size and
sha256 of every file under assets/) are rewritten. Same inputs, same bytes.
"""

from __future__ import annotations

import argparse
import hashlib
import importlib.util
import shutil
import subprocess
import sys
import time
import traceback
from pathlib import Path

TOOL_DIR = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOL_DIR))

import style  # noqa: E402

ASSET_DIRS = ("images", "sounds", "fonts", "particles", "icons", "LICENSES", "voices")


def ensure_sources() -> None:
    """Installs the npm picture sources from the committed lock file when missing."""
    marker = TOOL_DIR / "node_modules" / "fluentui-emoji" / "package.json"
    if marker.exists():
        return
    print("generate: installing picture sources (npm ci)", flush=True)
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--ignore-scripts"],
                   cwd=TOOL_DIR, check=True)


def discover() -> dict:
    groups = {}
    for path in sorted((TOOL_DIR / "groups").glob("*.py")):
        if path.name.startswith("_"):
            continue
        groups[path.stem] = path
    return groups


def load(name: str, path: Path):
    module_spec = importlib.util.spec_from_file_location(f"groups.{name}", path)
    mod = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(mod)
    if not hasattr(mod, "generate"):
        raise AttributeError(f"group {name} has no generate(ctx)")
    return mod


def write_credits(ctx: style.Context) -> None:
    out = ["# Credits", "",
           "Every file under assets/ is made by `tools/assets/generate.py` (run `make assets`)",
           "from the sources below. Licence texts are in `assets/LICENSES/`.", ""]
    for section in sorted(ctx.credits):
        out.append(f"## {section}")
        out.append("")
        for line in ctx.credits[section]:
            out.append(f"- {line}")
        out.append("")
    path = ctx.assets / "CREDITS.md"
    style._write_if_changed(path, "\n".join(out).encode("utf-8"))


def write_voice_lists(ctx: style.Context, groups: list) -> None:
    """assets/voices/<group>.tsv: every sound file the group spoke with style.voice, its text,
    the words a listener must hear and the texts the recogniser cannot tell it from (the
    recogniser test reads these). One file per group,
    so groups added on different branches never touch the same list."""
    folder = ctx.assets / "voices"
    folder.mkdir(parents=True, exist_ok=True)
    for group in groups:
        rows = sorted((name, text, heard, alike)
                      for name, (g, text, heard, alike) in ctx.voices.items() if g == group)
        path = folder / f"{group}.tsv"
        if not rows:
            if path.exists():
                path.unlink()
            continue
        text = ("# sound file, text, words heard, texts the recogniser cannot tell it from; "
                "written by tools/assets/generate.py\n")
        text += "".join(f"{name}\t{' '.join(spoken.split())}\t{heard}\t{alike}\n"
                        for name, spoken, heard, alike in rows)
        style._write_if_changed(path, text.encode("utf-8"))
        ctx.written.append(path)


def write_manifest(assets: Path) -> list:
    """`<size> <sha256> <path relative to assets/>` for every file, sorted by path."""
    rows = []
    for d in ASSET_DIRS:
        for p in sorted((assets / d).rglob("*")):
            if p.is_file():
                data = p.read_bytes()
                rows.append((p.relative_to(assets).as_posix(), len(data),
                             hashlib.sha256(data).hexdigest()))
    cred = assets / "CREDITS.md"
    if cred.exists():
        data = cred.read_bytes()
        rows.append(("CREDITS.md", len(data), hashlib.sha256(data).hexdigest()))
    rows.sort()
    text = "# size sha256 path (relative to assets/); written by tools/assets/generate.py\n"
    text += "".join(f"{size} {digest} {rel}\n" for rel, size, digest in rows)
    style._write_if_changed(assets / "manifest.txt", text.encode("utf-8"))
    return rows


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("groups", nargs="*", help="only these groups (default: all)")
    ap.add_argument("--list", action="store_true", help="list the groups and exit")
    ap.add_argument("--assets", default=str(style.REPO_ROOT / "assets"),
                    help="output folder (default: the repository's assets/)")
    ap.add_argument("--clean", action="store_true",
                    help="delete files under assets/ that no group wrote (full runs only)")
    args = ap.parse_args()

    groups = discover()
    if args.list:
        print("\n".join(groups))
        return 0
    chosen = args.groups or list(groups)
    unknown = [g for g in chosen if g not in groups]
    if unknown:
        print(f"generate: unknown group(s): {', '.join(unknown)}; have: {', '.join(groups)}",
              file=sys.stderr)
        return 2

    ensure_sources()
    ctx = style.Context(assets=Path(args.assets).resolve())
    style.init(ctx)
    failed = []
    try:
        for name in chosen:
            ctx.group = name
            t0 = time.monotonic()
            before = len(ctx.written)
            try:
                load(name, groups[name]).generate(ctx)
            except Exception:  # one broken group must not stop the others
                traceback.print_exc()
                failed.append(name)
            print(f"generate: {name}: {len(ctx.written) - before} files "
                  f"in {time.monotonic() - t0:.1f} s", flush=True)
    finally:
        shutil.rmtree(ctx.work, ignore_errors=True)

    write_voice_lists(ctx, [g for g in chosen if g not in failed])
    # CREDITS.md is only complete after a full run; partial runs keep the committed one
    if not args.groups and not failed:
        write_credits(ctx)
        written = {p.resolve() for p in ctx.written}
        stale = [p for d in ASSET_DIRS for p in sorted((ctx.assets / d).rglob("*"))
                 if p.is_file() and p.resolve() not in written]
        for p in stale:
            if args.clean:
                p.unlink()
                print(f"generate: removed stale {p.relative_to(ctx.assets)}")
            else:
                print(f"generate: warning: no group wrote {p.relative_to(ctx.assets)} "
                      f"(--clean removes it)")
    rows = write_manifest(ctx.assets)
    print(f"generate: manifest lists {len(rows)} files")
    if failed:
        print(f"generate: FAILED groups: {', '.join(failed)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
