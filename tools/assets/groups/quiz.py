"""Pictures of the matching boards (missing letter, letter matching, number to word), the
counting screen and the arithmetic quiz."""

import style as S

# The phone's screen covers about x 158..607 and y 255..826 of the design area.

# Matching panels. Left panels stand at x 220, right ones at x 540, and the screen's left edge
# is at 158, so 128 is as wide as a panel can be (156..284) before it covers the bezel; the
# widest run, "U _ W" at size 40, needs about 124. Row 1 is at
# y 750 and rows are (height + 20) apart; with 100 high panels the four rows are at 750, 630,
# 510 and 390 and the lowest one ends at y 340, leaving the screen's foot free.
PANEL_W, PANEL_H = 128, 100

# The probe (the finger's drop area) is the connect-the-dots dot "Con_normal.png" (groups/dots.py).

# Keypad buttons: three in a row from x 245, spaced by width + 36, so the third ends at
# 245 + 2 * 146 + 55 = 592 (inside the screen's 607); three rows from y 495, spaced by
# height + 15, so the lowest ends at 495 - 190 - 40 = 265 (inside 255).
COUNT_BTN_W, COUNT_BTN_H = 110, 80

# The object panel is centred at (382.5, 700); objects sit in rows at y 755 and 640 and from
# x 230 to 538, so 400 x 220 holds them with a margin, and its foot (y 590) stays clear of the
# keypad's top (535).
COUNT_PANEL_W, COUNT_PANEL_H = 400, 220
# Objects: nine of them at scale 0.9 stand 77 apart, so an 80 px picture leaves a small gap.
OBJECT = 80
OBJECTS = ["crown", "strawberry", "cupcake", "glowing-star", "butterfly",
           "red-apple", "balloon", "teddy-bear", "tulip", "duck"]

# Quiz options at x 270 / 500 and y 501 / 331: 230 apart across and 170 apart down; 190 x 130
# leaves gaps of 40 both ways and stays inside the screen (500 + 95 = 595, 331 - 65 = 266).
OPTION_W, OPTION_H = 190, 130


def generate(ctx):
    # the screen behind the matching boards: light enough for the cyan and pink letters
    S.save_png(S.phone_screen(S.SKY_LIGHT, S.LILAC_LIGHT, "stars", seed="surprisebg"),
               "surprisebg.png")

    # a free panel is creamy white (the cyan and pink letters read best on it); a matched one
    # turns mint, so the child sees at a glance which pairs are done
    S.save_png(S.rounded_panel(PANEL_W, PANEL_H, fill=S.CREAM, border=S.PINK, border_width=5),
               "Maching_Panel.png")
    S.save_png(S.rounded_panel(PANEL_W, PANEL_H, fill=S.MINT_LIGHT, border=S.MINT_DARK,
                               border_width=5),
               "Maching_Panel_selected.png")

    # keypad and answer buttons are pale so that the game's red and green tints show clearly
    pale = S.mix(S.CREAM, S.YELLOW_LIGHT, 0.5)
    S.save_png(S.glossy_button(COUNT_BTN_W, fill=pale, shape="rect", height=COUNT_BTN_H),
               "CountBtn.png")
    S.save_png(S.glossy_button(OPTION_W, fill=pale, shape="rect", height=OPTION_H),
               "Option_btn.png")

    S.save_png(S.rounded_panel(COUNT_PANEL_W, COUNT_PANEL_H, fill=S.WHITE, border=S.SKY,
                               border_width=6),
               "Countobject_panel.png")
    for i, name in enumerate(OBJECTS, start=1):
        S.save_png(S.emoji(name, OBJECT), f"CountObject{i}.png")
