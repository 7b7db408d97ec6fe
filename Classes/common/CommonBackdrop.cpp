/*
 * Builds the scenery that screens place behind their content, plus the toy phone board and the
 * rectangles that describe it. The add functions attach new sprites to the caller's node and
 * return a plain pointer, so that node's tree keeps them alive. The area functions only compute,
 * from the same constants that position the phone's screen picture. One home table feeds both
 * backdrops.
 */
#include "common/CommonBackdrop.h"

#include <algorithm>

#include "frame/Globals.h"

using namespace engine;

// The order matters to the menu, where an entry's index decides its twinkle phase; the menu loop
// also repeats the count 11.
const Vec2 kDecorationHomes[11] = {
    {111.45f, 512.5f}, {35.57f, 334.29f},  {36.57f, 118.15f}, {686.0f, 45.27f},
    {737.42f, 264.41f}, {33.58f, 761.59f}, {696.98f, 519.49f}, {747.9f, 757.1f},
    {745.41f, 996.2f}, {517.28f, 1000.2f}, {261.7f, 976.24f},
};

namespace {

constexpr Vec2 kCentre{384, 512};
constexpr float kDesignWidth = 768, kDesignHeight = 1024;

RefPtr<Action> rocking() {
    return RepeatForever::create(Sequence::create({RotateBy::create(1, -30), RotateBy::create(1, 30)}));
}

}  // namespace

Sprite* addCommonBackdrop(Node* layer) {
    if (!layer) return nullptr;
    auto bg = Sprite::create("playareabg.png");
    bg->setPosition(kCentre);
    const Size s = bg->getContentSize();
    // Width and height scale separately, so the picture may stretch; the size check avoids
    // dividing by zero.
    if (s.width > 0 && s.height > 0) bg->setScale(kDesignWidth / s.width, kDesignHeight / s.height);
    layer->addChild(bg, 0);

    for (const Vec2 home : kDecorationHomes) addDriftingDecoration(layer, home, 0);
    return bg.get();
}

Sprite* addDriftingDecoration(Node* parent, Vec2 home, int z) {
    if (!parent) return nullptr;
    auto deco = Sprite::create("bgobject.png");
    deco->setPosition(home);
    deco->setScale(1);
    parent->addChild(deco, z);
    deco->runAction(rocking());
    // every decoration falls off the bottom and comes back from the top once in 15 s; the
    // highest one (y 1000.2) needs 15.003 s to fall, so its way back must not go negative
    const float down = home.y * 0.015f;
    // The fall lasts 0.015 s per unit of home height and the return takes the rest: from y 512.5,
    // 7.6875 s down, a jump to y 1100, then 7.3125 s home.
    deco->runAction(RepeatForever::create(Sequence::create({
        MoveTo::create(down, {home.x, -100}),
        Place::create({home.x, 1100}),
        MoveTo::create(std::max(0.0f, 15 - down), home),
    })));
    return deco.get();
}

Sprite* addMenuBackdrop(Node* layer) {
    if (!layer) return nullptr;
    auto bg = Sprite::create("playareabg.png");
    bg->setPosition(kCentre);
    layer->addChild(bg, 0);

    for (int i = 0; i < 11; ++i) {
        auto sparkle = Sprite::create("particle.png");
        sparkle->setPosition(kDecorationHomes[i]);
        layer->addChild(sparkle, 0);
        sparkle->runAction(rocking());
        // odd sparkles (counting from 1) start by shrinking, even ones a beat later
        const bool odd = (i % 2) == 0;
        // Both cycles last 3 s. Odd sparkles vanish at 1 s, are back at 2 s and rest visible; even
        // ones vanish at 2 s and rest invisible.
        sparkle->runAction(RepeatForever::create(Sequence::create({
            ScaleTo::create(1, odd ? 0.0f : 1.0f),
            ScaleTo::create(1, odd ? 1.0f : 0.0f),
            DelayTime::create(1),
        })));
    }
    return bg.get();
}

namespace {
constexpr Vec2 kPhoneCentre{386.5f, 505.51f};
constexpr Vec2 kScreenCentre{382.5f, 540.95f};
constexpr Size kScreenSize{481, 692};
// the phone's body around its centre ("phone.png" is larger: its canvas is centred on the phone)
constexpr Rect kBodyAroundCentre{-256, -335.5f, 508, 756.5f};
}  // namespace

Rect phoneScreenArea() { return phoneScreenArea(kScreenCentre); }

Rect phoneScreenArea(Vec2 screenCentre) {
    return {screenCentre.x - kScreenSize.width / 2, screenCentre.y - kScreenSize.height / 2, kScreenSize.width,
            kScreenSize.height};
}

// The body is not symmetric about the centre: for a phone at (386.5, 505.51) it spans x 130.5 to
// 638.5 and y 170.01 to 926.51.
Rect phoneBodyArea(Vec2 phoneCentre) {
    return {phoneCentre.x + kBodyAroundCentre.minX(), phoneCentre.y + kBodyAroundCentre.minY(),
            kBodyAroundCentre.size.width, kBodyAroundCentre.size.height};
}

Layer* addPhoneBoard(Node* parent, const std::string& screenImage, int z) {
    if (!parent) return nullptr;
    auto board = Layer::create();
    board->setPosition(0, 0);
    auto phone = Sprite::create("phone.png");
    phone->setPosition(kPhoneCentre);
    board->addChild(phone);
    auto screen = Sprite::create(screenImage);
    screen->setPosition(kScreenCentre);
    board->addChild(screen);
    parent->addChild(board, z);
    return board.get();
}

void restoreGameMusic() {
    // Without a replaced track this does nothing, so music already playing is not restarted.
    if (!IsBgChange) return;
    IsBgChange = false;
    audio().playBackgroundMusic("music_game.mp3", true);
}
