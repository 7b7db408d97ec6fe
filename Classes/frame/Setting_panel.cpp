/*
 * Runs the settings overlay an activity carries: one visible button that fans four others out to
 * its right and folds them back. Presses arrive in menuItemFunction(), which drops them while the
 * sound button is moving and otherwise opens or closes the panel, raises the leave dialog, flips a
 * volume flag or shares a picture of the parent node. The flags isSoundOnOff and isMusicOnOff are
 * shared with the title screen, true meaning off, so a choice made here holds there too. open_ is
 * 1 from the start of opening and 0 from the start of closing.
 */
#include "frame/Setting_panel.h"

#include "common/CommonBackdrop.h"
#include "frame/GameLauncher.h"
#include "frame/Globals.h"
#include "frame/mHelper.h"

using namespace engine;

namespace {

void playTap() { audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f); }

// The buttons' size at rest. Press animations must end on it, or a button would keep a different
// size afterwards.
constexpr float kItemScale = 0.8f;

// four hops of distance d, alternating an arc above and an arc below
std::vector<RefPtr<FiniteTimeAction>> hops(float d) {
    // The four take 0.8 s and cover 4 x d: 87 carries a button 348 units to the right, and -87
    // brings it back to where it began.
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (int i = 0; i < 2; ++i) {
        out.push_back(JumpBy::create(0.2f, {d, 0}, 25, 1));
        out.push_back(JumpBy::create(0.2f, {d, 0}, -25, 1));
    }
    return out;
}

// One button's part in opening or closing. The item is borrowed: the panel's own references keep
// it alive.
struct Hop {
    MenuItemImage* item;
    float delaySec;
    float distance;
};

// Both states get the same file, since a press is shown by scaling. Changing only one would bring
// the old picture back while the button is held.
void setImages(MenuItemImage* item, const char* file) {
    item->setNormalImage(file);
    item->setSelectedImage(file);
}

}  // namespace

RefPtr<Setting_panel> Setting_panel::create() {
    // An allocation or init() failure gives the caller nullptr, never a half-built panel.
    RefPtr<Setting_panel> panel(new (std::nothrow) Setting_panel());
    if (!panel || !panel->init()) return nullptr;
    return panel;
}

// The pointer stays owned by the panel. An unknown tag gives nullptr.
MenuItemImage* Setting_panel::item(int tag) const {
    switch (tag) {
        case kTagSettings: return settings_.get();
        case kTagMenu: return menuButton_.get();
        case kTagSound: return sound_.get();
        case kTagShare: return share_.get();
        case kTagMusic: return music_.get();
        default: return nullptr;
    }
}

// The pictures init() asks for under the current flags: with the sound off and the music on, the
// five "on" files plus soundoff.png, six in all. A button added to init() belongs here too.
std::vector<std::string> Setting_panel::art() {
    // the buttons are made with the "on" pictures and switched to the "off" ones when so set
    std::vector<std::string> files{"setting.png", "level.png", "soundon.png", "share.png", "musicon.png"};
    if (isSoundOnOff) files.emplace_back("soundoff.png");
    if (isMusicOnOff) files.emplace_back("musicoff.png");
    return files;
}

bool Setting_panel::init() {
    if (!Layer::init()) return false;
    const Size win = Director::instance().getWinSize();
    // A square window counts as portrait.
    landscape_ = win.width > win.height;
    const Vec2 home = landscape_ ? Vec2{-480, 310} : Vec2{-320, 465};

    auto callback = [this](Node* sender) { menuItemFunction(sender); };
    auto makeItem = [&](const char* file, int tag) {
        auto item = MenuItemImage::create(file, file, callback);
        item->setTag(tag);
        // All five buttons start stacked on this one spot; openPanel() moves four of them away by
        // relative hops, so their closed position has to be exactly here.
        item->setPosition(home);
        item->setScale(kItemScale);
        return item;
    };
    settings_ = makeItem("setting.png", kTagSettings);
    menuButton_ = makeItem("level.png", kTagMenu);
    sound_ = makeItem("soundon.png", kTagSound);
    share_ = makeItem("share.png", kTagShare);
    music_ = makeItem("musicon.png", kTagMusic);

    menu_ = Menu::create({menuButton_, sound_, music_, share_, settings_});
    addChild(menu_.get(), 0);

    // every activity re-applies both volumes from the flags when it starts
    if (isSoundOnOff) {
        setImages(sound_.get(), "soundoff.png");
        audio().setEffectsVolume(0);
    } else {
        setImages(sound_.get(), "soundon.png");
        audio().setEffectsVolume(kEffectsVolumeOn);
    }
    if (isMusicOnOff) {
        audio().setBackgroundMusicVolume(0);
        setImages(music_.get(), "musicoff.png");
    } else {
        setImages(music_.get(), "musicon.png");
        audio().setBackgroundMusicVolume(kMusicVolumeOn);
    }

    // The settings button is left out, as it is the only way to open the panel.
    for (auto* item : {menuButton_.get(), sound_.get(), share_.get(), music_.get()}) {
        item->setEnabled(false);
        item->setVisible(false);
    }
    return true;
}

// Takes 0.4 s. On the sound button that also locks the whole panel for as long, because
// menuItemFunction() checks that button's actions.
void Setting_panel::pressAnimation(MenuItemImage* item) {
    item->runAction(Sequence::create({ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.2f, kItemScale)}));
}

void Setting_panel::menuItemFunction(Node* sender) {
    if (!sender) return;
    const int tag = sender->getTag();
    // the sound button moves while the panel opens, closes or a sound press plays: that is the lock
    if (sound_->getNumberOfRunningActions() > 0) return;
    playTap();

    switch (tag) {
        case kTagSettings:
            // A share press runs on its own button, which the sound button's lock does not cover,
            // so opening and closing wait for it here. The tap has already sounded by then.
            if (share_->getNumberOfRunningActions() > 0) return;
            settings_->runAction(Sequence::create({ScaleTo::create(0.2f, 0.6f), ScaleTo::create(0.2f, kItemScale)}));
            // open_ changes as soon as the hops start; the lock above is what keeps a second press
            // from turning the panel round halfway.
            if (open_ == 1) {
                closePanel();
            } else {
                openPanel();
            }
            break;
        case kTagMenu:
            // This cuts off the tap started above along with the other effects, hence the second
            // playTap().
            audio().stopAllEffects();
            playTap();
            // A repeated press may find the last animation still running; starting again from the
            // resting size keeps two of them from pulling at the scale together.
            menuButton_->stopAllActions();
            menuButton_->setScale(kItemScale);
            pressAnimation(menuButton_.get());
            // an activity's own music plays on under the dialog: "No" keeps the child where it
            // was, and "Yes" leaves through the back key, whose transit screen restores the music
            GameLauncher::OpenKeyBackDialog();
            break;
        case kTagSound:
            pressAnimation(sound_.get());
            if (isSoundOnOff) {
                isSoundOnOff = false;
                // The flag, both pictures and the volume change together; init() and the title
                // screen rebuild the last two from the flag alone.
                setImages(sound_.get(), "soundon.png");
                audio().setEffectsVolume(kEffectsVolumeOn);
            } else {
                isSoundOnOff = true;
                setImages(sound_.get(), "soundoff.png");
                audio().setEffectsVolume(0);
            }
            break;
        case kTagShare:
            pressAnimation(share_.get());
            share();
            break;
        case kTagMusic:
            pressAnimation(music_.get());
            if (isMusicOnOff) {
                isMusicOnOff = false;
                setImages(music_.get(), "musicon.png");
                audio().setBackgroundMusicVolume(kMusicVolumeOn);
            } else {
                isMusicOnOff = true;
                setImages(music_.get(), "musicoff.png");
                audio().setBackgroundMusicVolume(0);
            }
            break;
        default:
            break;
    }
}

void Setting_panel::openPanel() {
    // Distances fall in steps of 22 and are hopped four times, so the buttons land 348, 264, 176
    // and 88 units out, 88 apart. The sound button stops at 0.15 + 0.8 = 0.95 s, and until then
    // the lock in menuItemFunction() drops presses.
    const Hop order[] = {{share_.get(), 0.05f, 87}, {music_.get(), 0.1f, 66}, {sound_.get(), 0.15f, 44},
                         {menuButton_.get(), 0.2f, 22}};
    for (const Hop& h : order) {
        std::vector<RefPtr<FiniteTimeAction>> steps{DelayTime::create(h.delaySec), Show::create()};
        for (auto& hop : hops(h.distance)) steps.push_back(hop);
        h.item->runAction(Sequence::create(std::move(steps)));
        // the buttons answer at once, while they are still hopping
        h.item->setEnabled(true);
    }
    open_ = 1;
}

void Setting_panel::closePanel() {
    // Disabled before they move, so that none can be pressed on the way back; Hide comes only
    // after the last hop.
    for (auto* item : {menuButton_.get(), sound_.get(), share_.get(), music_.get()}) item->setEnabled(false);
    // A menu press may still be scaling the button; it goes home at its resting size.
    menuButton_->stopAllActions();
    menuButton_->setScale(kItemScale);
    // Must mirror the distances in openPanel(): the hops are relative, so any difference would
    // leave a button off its starting spot and add up with each round.
    const Hop order[] = {{share_.get(), 0.05f, 87}, {music_.get(), 0.1f, 66}, {sound_.get(), 0.15f, 44},
                         {menuButton_.get(), 0.2f, 22}};
    for (const Hop& h : order) {
        std::vector<RefPtr<FiniteTimeAction>> steps{DelayTime::create(h.delaySec)};
        for (auto& hop : hops(-h.distance)) steps.push_back(hop);
        steps.push_back(Hide::create());
        h.item->runAction(Sequence::create(std::move(steps)));
    }
    open_ = 0;
}

void Setting_panel::share() {
    // The panel is a child of the activity it pictures; without a parent there is nothing to draw.
    Node* activity = getParent();
    if (!activity) return;
    // as large as the design area, centred on it
    const Size area = Director::instance().getWinSize();
    auto picture = RenderTexture::create(int(area.width), int(area.height));
    if (!picture) return;
    picture->setPosition(area.width / 2, area.height / 2);

    // the picture shows the activity as it is now, without the settings buttons
    picture->begin();
    // Drawing the activity draws this panel as well, so the menu is hidden for just that call and
    // shown again straight after.
    menu_->setVisible(false);
    picture->drawNode(activity);
    menu_->setVisible(true);
    picture->end();

    // Drops a texture cached from an earlier share, so that a later load of this name does not get
    // the old picture.
    TextureCache::instance().removeTexturesOfFile("Image_Save.png");

    // the host is asked only once the file is there; a failed save asks nothing
    picture->saveToFile("Image_Save.png", [](bool ok, const std::string& path) {
        if (ok) {
            mHelper::shareImage();
        } else {
            log::warn("share: could not write " + path + "; nothing to share");
        }
    });
}
