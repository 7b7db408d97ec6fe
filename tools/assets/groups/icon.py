"""The application icon: one SVG drawn here, and the PNG sizes a desktop's icon theme asks for.

Installed into the hicolor theme (share/icons/hicolor/<size>/apps/tiara.png and scalable/apps/
tiara.svg) by `cmake --install`; the game itself never loads these.
"""

import style as S

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def _hex(c) -> str:
    return "#%02x%02x%02x" % tuple(c)


def icon_svg() -> str:
    # a gold crown with three jewels on a pink tile: it reads at 16 px as "a crown on pink"
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{_hex(S.PINK_LIGHT)}"/>
      <stop offset="1" stop-color="{_hex(S.PINK)}"/>
    </linearGradient>
    <linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{_hex(S.YELLOW_LIGHT)}"/>
      <stop offset="1" stop-color="{_hex(S.ORANGE)}"/>
    </linearGradient>
  </defs>
  <rect x="16" y="16" width="480" height="480" rx="112" fill="url(#tile)" stroke="{_hex(S.ROSE)}" stroke-width="12"/>
  <path d="M96 368 L80 168 L176 248 L256 120 L336 248 L432 168 L416 368 Z"
        fill="url(#gold)" stroke="{_hex(S.PLUM)}" stroke-width="16" stroke-linejoin="round"/>
  <rect x="96" y="352" width="320" height="56" rx="20" fill="url(#gold)" stroke="{_hex(S.PLUM)}" stroke-width="16"/>
  <circle cx="80" cy="160" r="26" fill="{_hex(S.HOT_PINK)}" stroke="{_hex(S.PLUM)}" stroke-width="10"/>
  <circle cx="256" cy="108" r="30" fill="{_hex(S.SKY)}" stroke="{_hex(S.PLUM)}" stroke-width="10"/>
  <circle cx="432" cy="160" r="26" fill="{_hex(S.MINT)}" stroke="{_hex(S.PLUM)}" stroke-width="10"/>
  <circle cx="176" cy="300" r="20" fill="{_hex(S.LILAC)}"/>
  <circle cx="256" cy="300" r="24" fill="{_hex(S.HOT_PINK)}"/>
  <circle cx="336" cy="300" r="20" fill="{_hex(S.LILAC)}"/>
</svg>
"""


def generate(ctx):
    folder = ctx.assets / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    svg_path = folder / "tiara.svg"
    S._write_if_changed(svg_path, icon_svg().encode("utf-8"))
    S._record(svg_path)
    for size in SIZES:
        S.save_png(S.svg(svg_path, size, size), f"tiara-{size}.png", folder=folder)
