"""The game's three font files and the licence texts of everything shipped."""

from pathlib import Path

import style as S

# The game asks for three font files by name; each is an unchanged copy of a free font from
# Debian chosen for small children:
#   PaytoneOne-Regular.ttf  Andika Bold (SIL), designed for beginning readers: letters, words,
#                           sums and times tables need unambiguous shapes (a, g, I, l, 1).
#   VogueBold.ttf           League Spartan Bold: chunky, friendly digits for number tiles,
#                           keypads and the toy phone's display.
#   Con_txt.ttf             Andika Bold: the small numbers beside the dots must stay clear.
FONTS = {
    "PaytoneOne-Regular.ttf": S.FONT_READ,
    "VogueBold.ttf": S.FONT_CHUNKY,
    "Con_txt.ttf": S.FONT_READ,
}

MICROSOFT_MIT = """The flat emoji pictures come from Microsoft's Fluent Emoji, as packaged in the npm
package "fluentui-emoji" 1.3.0. Both are released under the MIT licence.

MIT License

Copyright (c) Microsoft Corporation.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.

------------------------------------------------------------------------------
The licence file of the npm package "fluentui-emoji":

"""


def generate(ctx):
    for name, src in FONTS.items():
        S.copy_font(src, name)
    S.license_text("Andika-OFL.txt", Path("/usr/share/doc/fonts-sil-andika/copyright").read_text())
    S.license_text("LeagueSpartan-OFL.txt",
                   Path("/usr/share/doc/fonts-league-spartan/copyright").read_text())
    S.license_text("LeckerliOne-OFL.txt",
                   Path("/usr/share/doc/fonts-leckerli-one/copyright").read_text())
    pkg_license = (S.TOOL_DIR / "node_modules" / "fluentui-emoji" / "LICENSE").read_text()
    S.license_text("fluentui-emoji.txt", MICROSOFT_MIT + pkg_license)

    ctx.credit("Fonts", '"PaytoneOne-Regular.ttf" and "Con_txt.ttf" are unchanged copies of '
               "Andika Bold (SIL International, SIL Open Font License 1.1; Debian package "
               "fonts-sil-andika). LICENSES/Andika-OFL.txt.")
    ctx.credit("Fonts", '"VogueBold.ttf" is an unchanged copy of League Spartan Bold (Micah Rich, '
               "Caroline Hadilaksono, Tyler Finck; SIL Open Font License 1.1; Debian package "
               "fonts-league-spartan). LICENSES/LeagueSpartan-OFL.txt.")
    ctx.credit("Fonts", "Titles drawn into pictures use Leckerli One (Gesine Todt, SIL Open Font "
               "License 1.1; Debian package fonts-leckerli-one). LICENSES/LeckerliOne-OFL.txt.")
    ctx.credit("Pictures", "Flat emoji from the npm package `fluentui-emoji` 1.3.0 "
               "(Microsoft Fluent Emoji, MIT licence; see LICENSES/fluentui-emoji.txt).")
    ctx.credit("Pictures", "Everything else (phone, screens, buttons, panels, backgrounds, "
               "sparkles, tiles) is drawn by the generator with cairo and PIL.")
    ctx.credit("Sounds", "Effects and melodies are synthesised with sox and encoded with lame. "
               "No recorded samples are used.")
