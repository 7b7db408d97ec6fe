"""The message chat: its screen, the emoji keyboard's panel and page arrows, the prince's and
the princess's avatars and speech bubbles, the 98 emoji and the prince's message chime."""

import cairo
from PIL import Image

import princess_cartoon as P
import style as S

# The chat's board is the shared one: phone.png at (386.5, 505.51), the screen at
# (382.5, 540.95), 449 x 571 (x 158..607, y 255.45..826.45).
#
# Emoji: one size for all 98, so the keyboard's grid is regular. The grid puts page slots at
# x = 240 + col * (w - 10) and y = 320 - row * (h - 10): a canvas 105 wide and 96 high gives
# x 240, 335, 430, 525 (the grid centred on the panel at 382.5) and y 320, 234. The emoji is
# drawn 96 high in the middle: at the page scale 0.85 the keys show x 200..565, y 198..356,
# on the panel. 96 (not smaller) because the fingers are two to six years old.
EMOJI_W, EMOJI_H = 105, 96
EMOJI = 96

# Keyboard panel at (382.5, 275): it hides a parked row (y 290: avatars 250..330, bubbles
# 228..352) and holds both emoji rows; 481 x 160 spans the screen's width and y 195..355, from
# the screen's bottom edge (its lower corners rounded like the screen's).
PANEL_W, PANEL_H = 481, 160

# Page arrows at x 170 and 600, y 290: the right one must end inside the screen (623), so 44
# wide (578..622); the left one then runs 148..192, as far from the keys as the right one.
ARROW_W, ARROW_H = 44, 84

# Rows stand 140 apart (470, 610, 750): bubbles 124 high leave a 16 gap. Prince rows: avatar at
# 210, bubble at 450; princess rows: avatar at 550, bubble at 320. A bubble's canvas is 300 wide
# and symmetric about its emoji (its centre): a 240 wide body and a 30 wide tail on the side of
# its avatar, so the prince's tail tip is at 300 (avatar's edge 250) and the princess's at 470
# (avatar's edge 510).
BUBBLE_W, BUBBLE_H, BUBBLE_BODY = 300, 124, 240
AVATAR = 80

# No two look alike at a glance: the Fluent "grinning face with big eyes" and "smiling face"
# are near copies of "grinning face" and "smiling face with smiling eyes", so a hamster and
# sparkles stand in their places.
EMOJI_NAMES = [
    # happy faces
    "grinning-face", "hamster", "grinning-face-with-smiling-eyes",
    "beaming-face-with-smiling-eyes", "grinning-squinting-face", "smiling-face-with-smiling-eyes",
    "smiling-face-with-halo", "smiling-face-with-hearts", "smiling-face-with-heart-eyes",
    "face-blowing-a-kiss", "kissing-face-with-smiling-eyes", "face-savoring-food",
    "face-with-tongue", "winking-face-with-tongue", "squinting-face-with-tongue", "zany-face",
    "winking-face", "smiling-face-with-sunglasses", "partying-face", "star-struck",
    "hugging-face", "face-with-hand-over-mouth", "thinking-face", "upside-down-face",
    "relieved-face", "sleeping-face", "yawning-face", "face-with-open-mouth",
    "astonished-face", "nerd-face", "cowboy-hat-face",
    "slightly-smiling-face", "face-with-tears-of-joy", "rolling-on-the-floor-laughing",
    "sparkles", "pleading-face",
    # animals
    "cat-face", "dog-face", "rabbit-face", "mouse-face", "bear", "panda", "fox", "koala",
    "tiger-face", "lion", "monkey-face", "pig-face", "cow-face", "frog", "chicken", "penguin",
    "unicorn", "butterfly", "lady-beetle", "tropical-fish", "dolphin", "turtle", "owl",
    "hatching-chick",
    # treats
    "red-apple", "strawberry", "banana", "watermelon", "grapes", "cherries", "cupcake",
    "birthday-cake", "doughnut", "cookie", "ice-cream", "lollipop", "candy", "pizza",
    # hearts, sky and toys
    "red-heart", "pink-heart", "sparkling-heart", "heart-with-ribbon", "glowing-star", "rainbow",
    "sun-with-face", "crescent-moon", "cloud", "snowflake", "balloon", "wrapped-gift",
    "teddy-bear", "crown", "ribbon", "tulip", "sunflower", "cherry-blossom", "hibiscus",
    "four-leaf-clover", "soccer-ball", "party-popper", "musical-notes", "magic-wand",
]


def chat_screen():
    S.save_png(S.phone_screen(S.mix(S.LILAC_LIGHT, S.WHITE, 0.4), S.SKY_LIGHT, "hearts",
                              pattern_color=S.WHITE, pattern_alpha=0.45, seed="Message_bg.png"),
               "Message_bg.png")


def keyboard_panel():
    img = S.rounded_panel(PANEL_W, PANEL_H, fill=S.PINK_PALE, border=S.PINK, border_width=5,
                          radius=S.SCREEN_RADIUS)
    S.save_png(img, "Message_bg1.png")


def arrow():
    """The next-page arrow (the previous one is the same picture mirrored)."""
    img = S.glossy_button(ARROW_W, fill=S.HOT_PINK, shape="rect", height=ARROW_H)
    surf = S.to_surface(img)
    cr = cairo.Context(surf)
    cx, cy = ARROW_W / 2 + 2, ARROW_H / 2 - 3
    cr.move_to(cx - 9, cy - 16)
    cr.line_to(cx + 11, cy)
    cr.line_to(cx - 9, cy + 16)
    cr.close_path()
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(6)
    cr.set_source_rgb(1, 1, 1)
    cr.fill_preserve()
    cr.stroke()
    S.save_png(S.to_image(surf), "Message_next.png")


def avatar(face, ring, name):
    """A round portrait: `face` (an emoji's name, or a picture) in a white disc with a ring."""
    surf, cr = S.canvas(AVATAR, AVATAR)
    cr.arc(AVATAR / 2, AVATAR / 2, AVATAR / 2 - 3, 0, 6.2832)
    cr.set_source_rgb(*S.rgb(S.WHITE))
    cr.fill_preserve()
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(ring))
    cr.stroke()
    img = S.to_image(surf)
    picture = S.emoji(face, AVATAR - 16) if isinstance(face, str) else face
    S.paste_center(img, picture, AVATAR / 2, AVATAR / 2)
    S.save_png(img, name)


def bubble(fill, border, tail_left, name):
    surf, cr = S.canvas(BUBBLE_W, BUBBLE_H)
    x0 = (BUBBLE_W - BUBBLE_BODY) / 2
    top, bottom = 4, BUBBLE_H - 8
    # the tail points at the avatar, near the bubble's lower corner; its tip, outline and all
    # (a mitred corner reaches far past the point), stays inside the picture
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    if tail_left:
        cr.move_to(x0 + 8, bottom - 46)
        cr.line_to(7, bottom - 14)
        cr.line_to(x0 + 26, bottom - 20)
    else:
        cr.move_to(BUBBLE_W - x0 - 8, bottom - 46)
        cr.line_to(BUBBLE_W - 7, bottom - 14)
        cr.line_to(BUBBLE_W - x0 - 26, bottom - 20)
    cr.close_path()
    S.rounded_rect(cr, x0, top, BUBBLE_BODY, bottom - top, 34)
    cr.set_source_rgb(*S.rgb(fill))
    cr.fill_preserve()
    cr.set_line_width(4)
    cr.set_source_rgb(*S.rgb(border))
    cr.stroke()
    # fill again over the seam where the tail meets the body
    S.rounded_rect(cr, x0 + 2, top + 2, BUBBLE_BODY - 4, bottom - top - 4, 32)
    cr.set_source_rgb(*S.rgb(fill))
    cr.fill()
    S.save_png(S.to_image(surf), name)


def generate(ctx):
    assert len(EMOJI_NAMES) == 98 and len(set(EMOJI_NAMES)) == 98, len(EMOJI_NAMES)
    chat_screen()
    keyboard_panel()
    arrow()
    avatar("prince-default", S.SKY_DARK, "Message_prince.png")
    # the game's own princess, as on the toy phone
    avatar(P.head(AVATAR - 14), S.HOT_PINK, "Message_princess.png")
    bubble(S.mix(S.SKY_LIGHT, S.WHITE, 0.3), S.SKY, True, "Message_princePopup.png")
    bubble(S.mix(S.PINK_LIGHT, S.WHITE, 0.3), S.PINK, False, "Message_princessPupup.png")
    for i, name in enumerate(EMOJI_NAMES, start=1):
        key = Image.new("RGBA", (EMOJI_W, EMOJI_H), (0, 0, 0, 0))
        S.paste_center(key, S.emoji(name, EMOJI), EMOJI_W / 2, EMOJI_H / 2)
        S.save_png(key, f"Message_Emagi_{i}.png")
    # the prince's message arrives with a soft two-note chime
    S.effect("Message_arrived.mp3", "fade", "q", "0.005", "0.35", "0.25", duration=0.35,
             synth=["sine", "1047", "sine", "mix", "1568"], normalize_db=-10)
