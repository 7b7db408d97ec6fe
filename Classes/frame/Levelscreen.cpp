#include "frame/Levelscreen.h"

#include <string>

#include "frame/ScreenLayer.h"
#include "frame/ActivityTable.h"
#include "common/CommonBackdrop.h"
#include "frame/Globals.h"
#include "frame/Mainscreen.h"
#include "frame/mHelper.h"

using namespace engine;

namespace {

void playTap() { audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f); }

RefPtr<FiniteTimeAction> squeeze(float to) {
    return Sequence::create({ScaleTo::create(0.2f, to), ScaleTo::create(0.2f, 1)});
}

}  // namespace

RefPtr<Scene> Levelscreen::createScene() { return makeScreenScene<Levelscreen>(); }

// Lays entries out four to a row, filling downwards from the top: n = 6 gives i = 5, so column 1
// and row 1, at (290, 1150). Entry 28 ends at (670, 100).
Vec2 Levelscreen::entryPosition(int n) {
    const int i = n - 1;
    return {100.0f + 190.0f * float(i % 4), 1360.0f - 210.0f * float(i / 4)};
}

bool Levelscreen::isReady() const { return background_ && background_->getOpacity() == kReadyOpacity; }

bool Levelscreen::init() {
    if (!Layer::init()) return false;
    restoreGameMusic();
    background_ = addMenuBackdrop(this);

    container_ = Layer::create();
    addChild(container_.get());
    home_ = Sprite::create("home.png");
    home_->setPosition(53.54f, 957.77f);
    addChild(home_.get(), 0);

    list_ = ScrollView::create();
    list_->setDirection(ScrollDirection::Vertical);
    list_->setViewSize({800, 840});
    list_->setPosition(0, 65);
    list_->setClippingEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setInnerContainerSize({800, 1450});
    container_->addChild(list_.get(), 6, kListTag);
    list_->jumpToBottom();

    if (isRunAction) {
        // show the end of the list where the entry played last is
        if (level_selection <= 16) {
            list_->jumpToTop();
        } else {
            list_->jumpToBottom();
        }
    } else {
        // first menu since the title: glide up from the end, and stay busy until the glide is over
        isRunAction = true;
        background_->setOpacity(kBusyOpacity);
        scheduleOnce([this](float) { Scroll_Action(); }, 0.15f, "Scroll_Action");
    }

    for (int n = 1; n <= kEntryCount; ++n) {
        auto entry = Button::create("level" + std::to_string(n) + ".png");
        entry->setZoomScale(0);
        entry->setPressedActionEnabled(false);
        entry->setTag(kEntryTagBase + n);
        entry->setPosition(entryPosition(n));
        entry->addTouchEventListener([this](Node* sender, TouchEventType type) { buttonPressed(sender, type); });
        list_->addChild(entry.get(), 0, kEntryTagBase + n);
    }

    registerListeners();
    return true;
}

void Levelscreen::Scroll_Action() {
    isRunAction = true;
    list_->scrollToTop(0.5f, true);
    background_->runAction(Sequence::create({
        DelayTime::create(0.5f),
        CallFunc::create([bg = background_] { bg->setOpacity(kReadyOpacity); }),
    }));
}

void Levelscreen::buttonPressed(Node* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || !sender || !isReady()) return;
    // busy until the scene is replaced (or the chosen activity's files cannot come): nothing
    // else can be chosen meanwhile
    background_->setOpacity(kBusyOpacity);
    audio().stopAllEffects();
    playTap();
    sender->runAction(squeeze(0.8f));
    level_selection = sender->getTag() - kEntryTagBase;
    // the web page fetches the activity's files during the squeeze; once they are in, its
    // pictures decode for as long as a squeeze lasts before it opens, not in the frame that
    // opens it (where the browser could not take the activity's own decoding on the spot)
    const std::string files = activityAssetGroup(level_selection);
    AssetDelivery::current().request(files);
    if (AssetDelivery::current().state(files) == AssetDelivery::State::Ready) {
        prefetchActivityArt(level_selection);
    } else {
        filesWait_ = FilesWait::Coming;
        schedule([this](float) { watchFiles(); }, 0, "watchFiles");
    }
    scheduleOnce([this](float) { redirct(); }, kDecodeAheadSec, "redirct");
}

void Levelscreen::redirct() {
    if (filesWait_ == FilesWait::None) {
        openChosenActivity();
        return;
    }
    // still coming: the beads from now on; or in, and opening once decoded
    pressOver_ = true;
    if (filesWait_ == FilesWait::Coming) watchFiles();
}

void Levelscreen::watchFiles() {
    const std::string files = activityAssetGroup(level_selection);
    auto& delivery = AssetDelivery::current();
    const AssetDelivery::State state = delivery.state(files);
    if (state == AssetDelivery::State::Loading) {
        if (pressOver_ && !beads_) {
            beads_ = LoadingBeads::create();
            if (beads_) addChild(beads_.get(), kBeadsZ, LoadingBeads::kTag);
        }
        if (beads_) beads_->setProgress(delivery.progress(files));
        return;
    }
    unschedule("watchFiles");
    if (beads_) {
        beads_->removeFromParent();
        beads_ = nullptr;
    }
    if (state == AssetDelivery::State::Ready) {
        filesWait_ = FilesWait::Decoding;
        prefetchActivityArt(level_selection);
        scheduleOnce([this](float) { openChosenActivity(); }, kDecodeAheadSec, "openChosenActivity");
        return;
    }
    // the files cannot come (offline, say): the child stays on the menu and may choose again
    log::warn("menu: the files of " + files + " could not be loaded; staying on the menu");
    unschedule("redirct");
    filesWait_ = FilesWait::None;
    pressOver_ = false;
    background_->setOpacity(kReadyOpacity);
}

void Levelscreen::openChosenActivity() {
    mHelper::showFullScreenAd();
    auto scene = createActivityScene(level_selection);
    if (!scene) {
        log::info("menu: entry " + std::to_string(level_selection) + " has no activity yet");
        return;
    }
    Director::instance().replaceScene(scene.get());
}

void Levelscreen::back() {
    Director::instance().replaceScene(TransitionFade::create(0.5f, Mainscreen::createScene().get()).get());
}

bool Levelscreen::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    // The home button is a plain sprite without a touch callback of its own, so its hit is tested
    // here; the entries bring their own.
    if (home_ && home_->getBoundingBox().containsPoint(lastTouch_)) {
        audio().stopAllEffects();
        playTap();
        home_->runAction(squeeze(0.5f));
        // quick second touches keep the first one's time
        if (!isScheduled("back")) scheduleOnce([this](float) { back(); }, 0.4f, "back");
    }
    return true;
}

void Levelscreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    audio().stopAllEffects();
    playTap();
    // The key leaves at once, without the wait and fade of the home button.
    Director::instance().replaceScene(Mainscreen::createScene().get());
}
