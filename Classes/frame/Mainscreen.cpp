/*
 * Builds the title screen and turns its touches into scene changes and sound settings. init() lays
 * out the sprites, starts their looping motion and applies both volumes from the flags;
 * onTouchBegan() then tests the sprites' boxes and wobbles the title, schedules the menu or flips
 * a toggle. isSoundOnOff and isMusicOnOff are shared with the settings panel, and true means off.
 * Quick repeats are held off in three ways: the title by its opacity, the play button by its
 * pending schedule, the toggles by their running actions.
 */
#include "frame/Mainscreen.h"

#include "frame/ScreenLayer.h"
#include "common/CompletionRitual.h"
#include "frame/GameLauncher.h"
#include "frame/Globals.h"
#include "frame/Levelscreen.h"

using namespace engine;

namespace {

void playEffect(const char* file) { audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// shrink to nothing, then grow back: how every button arrives
RefPtr<FiniteTimeAction> popIn() { return Sequence::create({ScaleTo::create(0.1f, 0), ScaleTo::create(0.3f, 1)}); }

// four turns of the separate x and y rotation angles make the button rock
RefPtr<FiniteTimeAction> rock() {
    // The wait comes first so that popIn(), 0.4 s long, is over before the play button starts to
    // rock. One round lasts 0.8 + 4 x 0.2 = 1.6 s and ends at angles 0, 0, so repeats join without
    // a jump.
    return Sequence::create({
        DelayTime::create(0.8f),
        RotateTo::create(0.2f, -20, 20),
        RotateTo::create(0.2f, 0, 0),
        RotateTo::create(0.2f, 20, -20),
        RotateTo::create(0.2f, 0, 0),
    });
}

RefPtr<FiniteTimeAction> squeeze(float to, float sec) {
    return Sequence::create({ScaleTo::create(sec, to), ScaleTo::create(sec, 1)});
}

RefPtr<Sprite> addSprite(Node* parent, const char* file, Vec2 at) {
    auto s = Sprite::create(file);
    s->setPosition(at);
    parent->addChild(s.get(), 0);
    return s;
}

// The box is in the parent's space, so p must be a point in the layer holding the sprite, as
// lastTouch_ is. A null sprite counts as a miss.
bool hits(const Sprite* s, Vec2 p) { return s && s->getBoundingBox().containsPoint(p); }

}  // namespace

RefPtr<Scene> Mainscreen::createScene() { return makeScreenScene<Mainscreen>(); }

// Has to follow init(), which makes both toggles with their "on" picture before switching them:
// with the sound off, soundoff_main.png and soundon_main.png are both needed.
std::vector<std::string> Mainscreen::firstFramePictures() {
    return {"mainscreenbg.png", "title.png", "princess_level.png", "play1.png",
            isMusicOnOff ? "musicoff_main.png" : "musicon_main.png", "musicon_main.png",
            isSoundOnOff ? "soundoff_main.png" : "soundon_main.png", "soundon_main.png",
            "play2.png"};
}

bool Mainscreen::init() {
    if (!Layer::init()) return false;
    // everything the first frame shows, decoded side by side before the nodes ask for it one by
    // one: the game's first picture after the window opens comes sooner (what the launcher
    // started decoding while the renderer started is waited for, not decoded again)
    TextureCache::instance().preload(firstFramePictures());

    // every visit to the title clears the dress-up's choices
    auto& store = KeyValueStore::instance();
    for (const char* key : {kKeyCrowNo, kKeyStickNo, kKeyDressNo}) store.setInteger(key, 0);
    store.flush();
    // Makes the next Levelscreen play its opening glide instead of jumping straight to a place in
    // the list.
    isRunAction = false;
    level_selection = 0;

    background_ = addSprite(this, "mainscreenbg.png", {384, 512});
    background_->setScale(1);

    // the title's opacity doubles as its busy flag: 255 ready, 254 wobbling
    title_ = addSprite(this, "title.png", {383.5f, 808.51f});
    title_->setOpacity(255);
    title_->runAction(RepeatForever::create(
        Sequence::create({JumpBy::create(0.5f, {0, 0}, 15, 1), DelayTime::create(0.3f)})));
    playEffect("Tital_sound.mp3");

    musicToggle_ = addSprite(this, "musicon_main.png", {166.36f, 523.98f});
    musicToggle_->runAction(popIn());
    soundToggle_ = addSprite(this, "soundon_main.png", {167.86f, 168.07f});
    soundToggle_->runAction(popIn());

    playButton_ = addSprite(this, "play1.png", {302.63f, 343.28f});
    playButton_->runAction(popIn());
    playButton_->runAction(RepeatForever::create(rock()));

    playDecoration_ = addSprite(this, "play2.png", {309.62f, 346.77f});
    playDecoration_->runAction(popIn());
    // JumpTo names the landing point, so the hops end on the same spot however often they repeat.
    playDecoration_->runAction(RepeatForever::create(Sequence::create(
        {JumpTo::create(0.5f, playDecoration_->getPosition(), 15, 1), DelayTime::create(0.5f)})));

    princess_ = addSprite(this, "princess_level.png", {880.68f, 252.93f});
    // She enters from the right, 300 units in 0.3 s. The breathing then stretches only her height,
    // to 1.02 and back in 2 s.
    princess_->runAction(Sequence::create({
        MoveTo::create(0.3f, {580.68f, 252.93f}),
        CallFunc::create([p = princess_.get()] {
            // she breathes once she has arrived
            p->runAction(RepeatForever::create(
                Sequence::create({ScaleTo::create(1, 1, 1.02f), ScaleTo::create(1, 1, 1)})));
        }),
    }));

    // The flags outlive the scene while the sprites are new, so picture and volume are both
    // brought into line with them here.
    if (isSoundOnOff) {
        soundToggle_->setTexture("soundoff_main.png");
        audio().setEffectsVolume(0);
    } else {
        soundToggle_->setTexture("soundon_main.png");
        audio().setEffectsVolume(kEffectsVolumeOn);
    }
    if (isMusicOnOff) {
        musicToggle_->setTexture("musicoff_main.png");
        audio().setBackgroundMusicVolume(0);
    } else {
        musicToggle_->setTexture("musicon_main.png");
        audio().setBackgroundMusicVolume(kMusicVolumeOn);
    }

    registerListeners();
    return true;
}

bool Mainscreen::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = lastTouch_;
    // One touch does one thing, the first match winning. A busy title fails this test and lets the
    // touch fall through to the ones below.
    if (hits(title_.get(), p) && title_->getOpacity() == 255) {
        audio().stopAllEffects();
        playEffect("Tital_sound.mp3");
        title_->setOpacity(254);
        title_->runAction(rock());
        // The wobble takes 1.6 s, so the title becomes touchable 0.4 s after it has come to rest.
        scheduleOnce([this](float) { playtital(); }, 2.0f, "playtital");
    } else if (hits(playButton_.get(), p)) {
        audio().stopAllEffects();
        playEffect("Tap_Sound.mp3");
        // The rocking never ends, so a count of running actions could not serve as this button's
        // lock; the pending "redirect" does instead.
        playButton_->runAction(squeeze(0.8f, 0.2f));
        // a second touch within 0.2 s neither opens a second menu nor puts the first one off
        if (!isScheduled("redirect")) scheduleOnce([this](float) { redirect(); }, 0.2f, "redirect");
    } else if (hits(soundToggle_.get(), p) && soundToggle_->getNumberOfRunningActions() == 0) {
        // The tap starts before the volume changes. The action count also turns away touches
        // during the 0.4 s arrival and the 0.2 s squeeze.
        playEffect("Tap_Sound.mp3");
        soundToggle_->runAction(squeeze(0.1f, 0.1f));
        toggleSound();
    } else if (hits(musicToggle_.get(), p) && musicToggle_->getNumberOfRunningActions() == 0) {
        playEffect("Tap_Sound.mp3");
        musicToggle_->runAction(squeeze(0.1f, 0.1f));
        toggleMusic();
    }
    return true;
}

void Mainscreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    playEffect("Tap_Sound.mp3");
    GameLauncher::ExitPopUp();
}

void Mainscreen::toggleSound() {
    if (isSoundOnOff) {
        audio().setEffectsVolume(kEffectsVolumeOn);
        soundToggle_->setTexture("soundon_main.png");
        isSoundOnOff = false;
    } else {
        isSoundOnOff = true;
        audio().setEffectsVolume(0);
        soundToggle_->setTexture("soundoff_main.png");
    }
}

void Mainscreen::toggleMusic() {
    if (isMusicOnOff) {
        isMusicOnOff = false;
        audio().setBackgroundMusicVolume(kMusicVolumeOn);
        musicToggle_->setTexture("musicon_main.png");
    } else {
        isMusicOnOff = true;
        audio().setBackgroundMusicVolume(0);
        musicToggle_->setTexture("musicoff_main.png");
    }
}

// Runs 0.2 s after the touch, when the button's squeeze is at its smallest. The menu's whole
// init() happens inside createScene(), before the fade begins.
void Mainscreen::redirect() { replaceWithTiledFade(Levelscreen::createScene().get(), 0.2f); }

void Mainscreen::playtital() {
    if (title_) title_->setOpacity(255);
}
