/*
 * Turns the numbers of things the child meets into voice file names, and plays such a file on a
 * node. Apart from the numbers 1 to 10, whose file names are built from the digits, the lookups
 * read fixed tables through pick(), where position alone decides which name a number gets. A
 * number out of range gives an empty string, which say() accepts, so a lookup's result can be
 * passed to it unchecked.
 */
#include "common/SpokenNames.h"

#include <array>

#include "common/SoundCueAction.h"

using namespace engine;

namespace spoken {

namespace {

// the eggs' toys, the alphabet's words and the cheers already say many of these names
constexpr const char* kTeddy = "Toy_1.mp3";
constexpr const char* kUnicorn = "Toy_2.mp3";
constexpr const char* kPuppy = "Toy_4.mp3";
constexpr const char* kKitty = "Toy_5.mp3";
constexpr const char* kBunny = "Toy_6.mp3";
constexpr const char* kPanda = "Toy_7.mp3";
constexpr const char* kButterfly = "Toy_8.mp3";
constexpr const char* kPenguin = "Toy_11.mp3";
constexpr const char* kFrog = "Toy_12.mp3";
constexpr const char* kChick = "Toy_13.mp3";
constexpr const char* kApple = "Sound1.mp3";
constexpr const char* kElephant = "Sound5.mp3";
constexpr const char* kGiraffe = "Sound7.mp3";
constexpr const char* kHorse = "Sound8.mp3";
constexpr const char* kKoala = "Sound11.mp3";
constexpr const char* kMouse = "Sound13.mp3";
constexpr const char* kRocket = "Sound18.mp3";
constexpr const char* kSun = "Sound19.mp3";
constexpr const char* kTurtle = "Sound20.mp3";
constexpr const char* kWhale = "Sound23.mp3";
constexpr const char* kWow = "Possitev_2.mp3";

// in the keyboard's order (the asset generator's emoji list)
constexpr std::array<const char*, 98> kEmoji{
    // faces
    "Say_happy_face.mp3", "Say_hamster.mp3", "Say_happy_face.mp3", "Say_big_smile.mp3", "Say_laughing.mp3",
    "Say_smiling_face.mp3", "Say_angel.mp3", "Say_love.mp3", "Say_heart_eyes.mp3", "Say_a_kiss.mp3",
    "Say_a_kiss.mp3", "Say_yummy.mp3", "Say_silly_face.mp3", "Say_silly_face.mp3", "Say_silly_face.mp3",
    "Say_crazy_face.mp3", "Say_wink.mp3", "Say_sunglasses.mp3", "Say_party_time.mp3", "Say_star_eyes.mp3",
    "Say_a_hug.mp3", "Say_oops.mp3", "Say_thinking.mp3", "Say_upside_down.mp3", "Say_phew.mp3",
    "Say_sleepy.mp3", "Say_yawn.mp3", "Say_surprised.mp3", kWow, "Say_glasses.mp3", "Say_cowboy.mp3",
    "Say_smiling_face.mp3", "Say_laughing.mp3", "Say_laughing.mp3", "Say_sparkles.mp3", "Say_please.mp3",
    // animals
    kKitty, kPuppy, kBunny, kMouse, "Say_bear.mp3", kPanda, "Say_fox.mp3", kKoala, "Say_tiger.mp3",
    "Say_roaring_lion.mp3", "Say_monkey.mp3", "Say_little_pig.mp3", "Say_moo_cow.mp3", kFrog, "Say_chicken.mp3", kPenguin,
    kUnicorn, kButterfly, "Say_ladybug.mp3", "Say_fish.mp3", "Say_dolphin.mp3", kTurtle, "Say_baby_owl.mp3", kChick,
    // treats
    kApple, "Say_strawberry.mp3", "Say_banana.mp3", "Say_watermelon.mp3", "Say_grapes.mp3", "Say_cherries.mp3",
    "Say_cupcake.mp3", "Say_birthday_cake.mp3", "Say_donut.mp3", "Say_cookie.mp3", "Say_ice_cream.mp3",
    "Say_lollipop.mp3", "Say_sweets.mp3", "Say_pizza.mp3",
    // hearts, sky and toys
    "Say_heart.mp3", "Say_pink_heart.mp3", "Say_sparkly_heart.mp3", "Say_heart.mp3", "Say_star.mp3",
    "Say_rainbow.mp3", kSun, "Say_moon.mp3", "Say_cloud.mp3", "Say_snowflake.mp3", "Say_balloon.mp3",
    "Say_present.mp3", kTeddy, "Say_a_golden_crown.mp3", "Say_ribbon.mp3", "Say_tulip.mp3", "Say_sunflower.mp3",
    "Say_blossom.mp3", "Say_flower.mp3", "Say_clover.mp3", "Say_ball.mp3", "Say_party_time.mp3", "Say_music.mp3",
    "Say_magic_wand.mp3",
};

constexpr std::array<const char*, 10> kJigsaw{
    "Say_castle.mp3", kUnicorn, kTeddy, kRocket, kWhale, "Say_sunflower.mp3", kGiraffe, "Say_train.mp3",
    kButterfly, "Say_birthday_cake.mp3",
};

// The outer index is the family less 1, the inner one the picture less 1. The sliding tiles read
// these same rows, so reordering them changes both activities.
constexpr std::array<std::array<const char*, 10>, 3> kScratch{{
    {kUnicorn, kKitty, kTeddy, kPuppy, kBunny, kPanda, "Say_fox.mp3", "Say_baby_owl.mp3", "Say_dolphin.mp3", kPenguin},
    {kButterfly, "Say_castle.mp3", "Say_birthday_cake.mp3", kRocket, kHorse, "Say_ice_cream.mp3", "Say_teapot.mp3",
     "Say_boat.mp3", "Say_kite.mp3", "Say_snowman.mp3"},
    {"Say_sunflower.mp3", "Say_strawberry.mp3", kTurtle, "Say_fish.mp3", kFrog, "Say_ladybug.mp3", "Say_hedgehog.mp3",
     kKoala, kElephant, "Say_roaring_lion.mp3"},
}};

constexpr std::array<const char*, 10> kDots{
    "Say_mirror.mp3", "Say_jam_jar.mp3", "Say_tulip.mp3", "Say_house.mp3", "Say_dress.mp3",
    kKitty, "Say_shoe.mp3", "Say_bottle.mp3", "Say_diamond.mp3", "Say_handbag.mp3",
};

// The step is the outer index as it stands, counted from 0, while items count from 1: step 1, item
// 3 is the moon wand.
constexpr std::array<std::array<const char*, 3>, 3> kDressUp{{
    {"Say_a_pink_dress.mp3", "Say_a_blue_dress.mp3", "Say_a_flower_dress.mp3"},
    {"Say_the_star_wand.mp3", "Say_the_heart_wand.mp3", "Say_the_moon_wand.mp3"},
    {"Say_a_golden_crown.mp3", "Say_a_heart_tiara.mp3", "Say_a_flower_crown.mp3"},
}};

constexpr std::array<const char*, 5> kTeens{"Say_eleven.mp3", "Say_twelve.mp3", "Say_thirteen.mp3",
                                            "Say_fourteen.mp3", "Say_fifteen.mp3"};

// Takes n counted from 1: in a table of 10, n = 10 reads index 9, while 0 and 11 give an empty
// string. A table's declared size must match its list, since unfilled places would be null
// pointers and a string cannot be made from one.
template <std::size_t N>
std::string pick(const std::array<const char*, N>& table, int n) {
    return n >= 1 && n <= int(N) ? table[std::size_t(n - 1)] : "";
}

}  // namespace

// The teens are looked up by what is left after 10: 13 reads the third entry. 0 becomes -10 and 16
// becomes 6, both outside the five entries, so they give an empty string.
std::string number(int n) {
    if (n >= 1 && n <= 10) return "Number_" + std::to_string(n) + ".mp3";
    return pick(kTeens, n - 10);
}

std::string emoji(int n) { return pick(kEmoji, n); }

std::string jigsawPicture(int n) { return pick(kJigsaw, n); }

std::string scratchPicture(int family, int n) {
    // The family picks the row before pick() is reached, so it has to be checked here; pick()
    // checks only n.
    if (family < 1 || family > 3) return "";
    return pick(kScratch[std::size_t(family - 1)], n);
}

std::string tilesPicture(int n) {
    if (n < 1 || n > 30) return "";
    // Taking 1 off first keeps each ten together: 10 is family 1, picture 10; 11 is family 2,
    // picture 1; 30 is family 3, picture 10.
    return scratchPicture((n - 1) / 10 + 1, (n - 1) % 10 + 1);
}

std::string dotsPicture(int n) { return pick(kDots, n); }

std::string dressUpItem(int step, int n) {
    if (step < 0 || step > 2) return "";
    return pick(kDressUp[std::size_t(step)], n);
}

void say(Node* carrier, const std::string& file, float delaySec) {
    if (!carrier) return;
    // This ends a name still playing or still waiting out its delay. It ends the carrier's other
    // actions too, so a node that is also being animated would stop moving.
    carrier->stopAllActions();
    // Checked after the stop, so an empty name still silences the one before it.
    if (file.empty()) return;
    auto cue = SoundCueAction::create(file, kNameCueSec);
    if (delaySec > 0) {
        carrier->runAction(Sequence::create({DelayTime::create(delaySec), cue}).get());
    } else {
        carrier->runAction(cue.get());
    }
}

}  // namespace spoken
