"""The spoken names of things the child makes, chooses or finds: the dress-up's dresses, wands
and crowns, the chat's emoji, the dot numbers past ten and the pictures of connect the dots, the
jigsaw, the sliding tiles and the scratch pictures.

Every name is said once, in a file named after its text ("Say_<words>.mp3"), so a word several
activities share (a sunflower is a jigsaw, a scratch picture and an emoji) is one file. Names
that the game already speaks elsewhere (the eggs' toys, the alphabet's words, the numbers one to
ten) are not said again: the game plays those files (see the tables in the game's code, which
follow the lists below)."""

import style as S

# The dress-up's items, in thumbnail order (dress1..3, stick1..3, crown1..3 of the princess
# group): a pink gown with hearts, a sky-blue one with stars, a mint one with flowers; a star,
# a heart and a crescent moon on the wands; a golden crown, a pink tiara with a heart and a
# ring of flowers.
DRESSES = ["A pink dress!", "A blue dress!", "A flower dress!"]
WANDS = ["The star wand!", "The heart wand!", "The moon wand!"]
CROWNS = ["A golden crown!", "A heart tiara!", "A flower crown!"]

# Connect the dots has up to fifteen dots; one to ten are the number board's voices.
NUMBERS = ["Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen"]

# New picture and emoji names (the ones no other group says). The chat's faces share a few
# plain words, so no name is a mouthful a two-year-old cannot follow. A few names are a phrase
# rather than one word, since the recogniser heard the lone word in place of a letter or a short
# word of the boards ("owl" for "O", "lion" for "one", "party" for "R", "piggy" for "V", "candy"
# for "N"); the chat's crown is the dress-up's golden one (a lone "crown" was heard for "drum").
WORDS = [
    # connect the dots: mirror, jam jar, tulip, house, dress, (cat), shoe, bottle, gem, handbag
    "Mirror", "Jam jar", "Tulip", "House", "Dress", "Shoe", "Bottle", "Diamond", "Handbag",
    # the jigsaw's pictures that are not toys or alphabet words
    "Castle", "Sunflower", "Train", "Birthday cake",
    # the scratch and tile pictures
    "Fox", "Baby owl", "Dolphin", "Ice cream", "Teapot", "Boat", "Kite", "Snowman", "Strawberry",
    "Fish", "Ladybug", "Hedgehog", "Roaring lion",
    # the chat's emoji: faces
    "Happy face", "Big smile", "Laughing", "Smiling face", "Angel", "Love", "Heart eyes",
    "A kiss", "Yummy", "Silly face", "Crazy face", "Wink", "Sunglasses", "Party time", "Star eyes",
    "A hug", "Oops", "Thinking", "Upside down", "Phew", "Sleepy", "Yawn", "Surprised",
    "Glasses", "Cowboy", "Sparkles", "Please",
    # animals
    "Hamster", "Bear", "Tiger", "Monkey", "Little pig", "Moo cow", "Chicken",
    # treats
    "Banana", "Watermelon", "Grapes", "Cherries", "Cupcake", "Donut", "Cookie", "Lollipop",
    "Sweets", "Pizza",
    # hearts, sky and toys
    "Heart", "Pink heart", "Sparkly heart", "Star", "Rainbow", "Moon", "Cloud", "Snowflake",
    "Balloon", "Present", "Ribbon", "Blossom", "Flower", "Clover", "Ball", "Music",
    "Magic wand",
]


def file_name(text):
    """"Say_<words>.mp3": the text's words, lower case, joined by "_"."""
    return "Say_" + "_".join(S.heard_words(text).replace("'", "").split()) + ".mp3"


def generate(ctx):
    for text in DRESSES + WANDS + CROWNS + NUMBERS + WORDS:
        S.voice(text, file_name(text))
