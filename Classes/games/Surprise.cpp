#include "games/Surprise.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "common/SoundCueAction.h"
#include "frame/Loading_Screen.h"

using namespace engine;

namespace {

constexpr float kToyHidden = 0.4f;

// The toys of this visit to the eggs (a new egg is a new scene, the visit goes on): the shelf
// holds each toy found, in the order found; the round holds the toys out since the last time
// every toy had come out, so none comes again before the others.
struct EggVisit {
    std::vector<int> shelf;
    std::vector<int> round;
};

EggVisit& eggVisit() {
    static EggVisit v;
    return v;
}

bool contains(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

// The angle goes 0, -8, 0, 8, 0 degrees: the four turns add up to zero, so the endless repeat does
// not drift away from the start angle.
RefPtr<Action> rocking() {
    return RepeatForever::create(Sequence::create(
        {RotateBy::create(0.3f, -8), RotateBy::create(0.3f, 8), RotateBy::create(0.3f, 8), RotateBy::create(0.3f, -8)}));
}

// One of the toy's three endless wobbles, by number 0..2.
RefPtr<Action> toyWobble(int which) {
    switch (which) {
        case 0: return RepeatForever::create(Sequence::create({ScaleTo::create(0.4f, 1, 1.1f), ScaleTo::create(0.4f, 1, 1)}));
        case 1: return RepeatForever::create(Sequence::create({ScaleTo::create(0.4f, 0.8f, 1), ScaleTo::create(0.4f, 1, 1)}));
        default: return RepeatForever::create(Sequence::create({SkewBy::create(0.3f, -5, -5), SkewBy::create(0.3f, 5, 5)}));
    }
}

std::string wrapperFile(int design, int stage) {
    return "wrapper" + std::to_string(design) + "of" + std::to_string(stage) + ".png";
}

void playCrack() { audio().playEffect("Eggcrek.mp3", false, 1.0f, 0.0f, 1.0f); }

}  // namespace

RefPtr<Scene> Surprise::createScene() {
    // from the menu: a new visit, an empty shelf
    eggVisit() = {};
    return makeScreenScene<Surprise>();
}

std::vector<int> Surprise::shelf() { return eggVisit().shelf; }

int Surprise::pickToy() {
    std::vector<int> left;
    for (int n = 1; n <= kToys; ++n) {
        if (!contains(eggVisit().round, n)) left.push_back(n);
    }
    if (left.empty()) {
        // every toy has come out: a new round
        eggVisit().round.clear();
        for (int n = 1; n <= kToys; ++n) left.push_back(n);
    }
    return left[random::next() % std::uint32_t(left.size())];
}

Vec2 Surprise::shelfSlot(int i) { return {kShelfFirst.x + kShelfPitch * float(i), kShelfFirst.y}; }

Sprite* Surprise::addToShelf(int toy, int index) {
    auto small = Sprite::create(board::numberedFile("toy%d.png", toy));
    const float side = std::max(1.0f, std::max(small->getContentSize().width, small->getContentSize().height));
    small->setScale(kShelfToySide / side);
    small->setPosition(shelfSlot(index));
    board_->addChild(small.get(), 0);
    shelfSprites_.push_back(small.get());
    return small.get();
}

bool Surprise::init() {
    if (!initActivity()) return false;
    addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "surprisebg.png", 0);

    toyNumber_ = pickToy();
    wrapperNumber_ = int(random::next() % 12) + 1;
    stage_ = 2;

    auto toy = Sprite::create(board::numberedFile("toy%d.png", toyNumber_));
    toy->setPosition(kCentre);
    toy->setScale(kToyHidden);
    board_->addChild(toy.get(), 0);
    toy_ = toy.get();

    auto egg = Sprite::create("egg1.png");
    egg->setPosition(kCentre);
    egg->setTag(0);
    board_->addChild(egg.get(), 0);
    egg_ = egg.get();

    auto wrapper = Sprite::create(wrapperFile(wrapperNumber_, 1));
    wrapper->setPosition(kCentre);
    board_->addChild(wrapper.get(), 0);
    wrapper_ = wrapper.get();

    egg_->runAction(rocking());
    wrapper_->runAction(rocking());

    const auto found = eggVisit().shelf;
    for (std::size_t i = 0; i < found.size(); ++i) addToShelf(found[i], int(i));

    auto voice = Node::create();
    addChild(voice.get(), 0);
    voice_ = voice.get();

    registerListeners();
    return true;
}

void Surprise::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    // the wrapper covers the egg: while it is on, it takes the tap
    if (wrapper_->isVisible() && wrapper_->getBoundingBox().containsPoint(p)) {
        tapWrapper();
    } else if (egg_->getTag() == kCrackableTag && egg_->getBoundingBox().containsPoint(p)) {
        tapEgg();
    } else if (toyOut_ && toy_->getBoundingBox().containsPoint(p)) {
        twirlToy();
    }
}

void Surprise::twirlToy() {
    if (toy_->getActionByTag(kTwirlTag)) return;
    auto twirl = RotateBy::create(kTwirlSec, 360);
    twirl->setTag(kTwirlTag);
    toy_->runAction(twirl.get());
    // once its own words are over, it says its name again
    if (named_) {
        voice_->stopAllActions();
        voice_->runAction(SoundCueAction::create(board::numberedFile("Toy_%d.mp3", toyNumber_), 1.02).get());
    }
}

void Surprise::tapWrapper() {
    playCrack();
    // Taps one and two load wrapper pictures 2 and 3 and leave stage_ at 4; the third lands here,
    // uncovers the egg and sets stage_ back to 2, the egg's next picture.
    if (stage_ == 4) {
        egg_->setTag(kCrackableTag);
        wrapper_->setVisible(false);
        stage_ = 2;
        return;
    }
    // the first tap stops the rocking
    wrapper_->stopAllActions();
    egg_->stopAllActions();
    // The rocking can be stopped at any angle up to 8 degrees, so both sprites are set upright
    // again.
    wrapper_->setRotation(0);
    egg_->setRotation(0);
    wrapper_->setTexture(wrapperFile(wrapperNumber_, stage_));
    ++stage_;
}

void Surprise::tapEgg() {
    playCrack();
    if (stage_ != 6) {
        egg_->setTexture(board::numberedFile("egg%d.png", stage_));
        ++stage_;
        return;
    }
    egg_->setTag(0);
    egg_->setVisible(false);
    stage_ = 1;  // no tap cracks or tears any more; the toy takes them
    toyComesOut();
}

void Surprise::toyComesOut() {
    toyOut_ = true;
    EggVisit& v = eggVisit();
    if (!contains(v.round, toyNumber_)) v.round.push_back(toyNumber_);
    const bool newOnShelf = !contains(v.shelf, toyNumber_);
    if (newOnShelf) v.shelf.push_back(toyNumber_);
    const int wobble = int(random::next() % 3);
    const int cheer = int(random::next() % 3) + 1;
    toy_->runAction(Sequence::create({
        Spawn::create({JumpBy::create(0.2f, {0, 0}, 50, 1), ScaleTo::create(0.2f, 1.0f)}),
        // an endless action cannot sit inside a sequence: the hop starts it when it lands
        CallFunc::create([toy = toy_, wobble] { toy->runAction(toyWobble(wobble)); }),
    }));
    toy_->runAction(Sequence::create({
        SoundCueAction::create(board::numberedFile("Possitev_%d.mp3", cheer), 0.76),
        SoundCueAction::create("it_s.mp3", 0.44),
        SoundCueAction::create(board::numberedFile("Toy_%d.mp3", toyNumber_), 1.02),
        CallFunc::create([this, newOnShelf] {
            named_ = true;
            if (newOnShelf) {
                // a new toy joins the shelf with a pop
                Sprite* small = addToShelf(toyNumber_, int(eggVisit().shelf.size()) - 1);
                const float s = small->getScale();
                small->setScale(0);
                small->runAction(EaseBackOut(ScaleTo::create(0.3f, s)).get());
            }
            Complet();
        }),
    }));
}

void Surprise::Complet() {
    playCompletionRitual(this, [] { Replace(); }, 3.0f);
}

void Surprise::Replace() {
    // the next egg of the same visit: the shelf stays
    Director::instance().replaceScene(makeScreenScene<Surprise>().get());
}

void Surprise::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
    // only the music starts again: a muted music stays muted
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic("music_game.mp3", true);
    Director::instance().replaceScene(Loading_Screen::createScene().get());
}
