/*
 * Draws the desktop build's dialogs and notices over the game and copies the game's picture into
 * the parent's pictures folder. The host calls and input handlers change the state in Impl, mainly
 * `dialog`, `pressed` and the notice fields; `drawOverlay` then lays the node tree out afresh from
 * that state, so no handler touches a node. A copy normally runs on a worker that gets its inputs
 * by value and hands back a CopyResult through a future. `update` polls that future, turns the
 * result into a notice and runs the clocks for notices, the quit chord and the pause between
 * copies. Touches and keys have to be offered here before the game sees them, and the returned
 * bool says whether the game must go without.
 */
#include "DesktopHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <iterator>
#include <set>
#include <system_error>
#include <vector>

#include "PictureCopy.h"
#include "engine/Engine.h"

namespace fs = std::filesystem;
using namespace engine;

namespace host {
namespace {

constexpr const char* kFont = "PaytoneOne-Regular.ttf";
constexpr const char* kScreenshot = "Image_Save.png";
constexpr float kNoticeSize = 24;
// the exit dialog's panel reaches this far above and below the window's centre
constexpr float kExitHalfHeight = 320;

// how a picture copy ended
struct CopyResult {
    // An empty path is also the test for failure in `noteCopy`, so whatever fills this in must
    // leave it empty unless a file was written.
    std::string path;       // "" when nothing was saved
    std::string error;      // why not, when it failed
    bool sameAsLast = false;  // the picture was copied already: nothing new to save
    // Fingerprint of the source file. 0 stands for "none" and never counts as equal to the last
    // picture, so a copy is then attempted anyway.
    std::uint64_t digest = 0;
    // May be empty even when the picture was saved; the notice then shows its words alone.
    Image thumbnail;
};

// the notice's thumbnail, at most this many pixels each way, and the strip it sits in
constexpr int kThumbnailSide = 56;
// A thumbnail of the full 56 leaves 4 units free above and below it in the strip.
constexpr float kNoticeHeight = 64;

Vec2 centre() {
    const Size win = Director::instance().getWinSize();
    return {win.width / 2, win.height / 2};
}

// The rim counts as inside. The same radii are used for drawing the buttons and for hit tests, so
// what looks like a button is what answers.
bool inCircle(Vec2 p, Vec2 c, float r) { return p.distance(c) <= r; }

RefPtr<Label> makeLabel(const std::string& text, float size, Color4B color) {
    auto label = Label::createWithTTF(text, kFont, size);
    label->setTextColor(color);
    return label;
}

}  // namespace

struct DesktopHost::Impl {
    Dialog dialog = Dialog::None;
    bool kiosk = false;
    bool copyInline = false;
    std::string picturesFolder;  // empty: the user's Pictures folder

    // the exit dialog: four numbers named in words, tapped in that order on the keypad
    ParentGate gate;
    // what a claimed touch began on: -1 nothing, 1..9 a key of the exit dialog, kYes, kNo
    static constexpr int kNothing = -1, kYes = 10, kNo = 11;
    // One value shared by all fingers: a new touch overwrites what an earlier one was holding. It
    // also picks the button drawn in the darker colour.
    int pressed = kNothing;
    // Ids of touches that began while a dialog was open. They stay with the overlay until they
    // end, even if the dialog closes first, so the game never gets the end of a touch whose
    // beginning it did not see. A touch that began before the dialog opened is not in here and
    // still goes to the game.
    std::set<int> claimedTouches;

    // the parent's chord that quits a kiosk
    bool chordDown = false;
    // Seconds the chord has been down, summed from the steps given to `update`.
    float chordHeld = 0;

    std::string noticeText;
    // Seconds left for the notice. Only this decides whether one is up: text and thumbnail keep
    // their old values after it runs out.
    float noticeLeft = 0;
    RefPtr<Texture> noticePicture;  // the thumbnail of the picture just saved, if any
    // one copy at a time, and none within kShareQuietSeconds of the last one asked for: 300 taps
    // on share must not put 300 files into the parent's pictures
    std::future<CopyResult> copy;
    std::future<void> tidying;      // the leftovers of copies cut off, going at start
    // `clock` is the sum of the steps passed to `update`, not wall time, so scripted runs repeat
    // exactly. The far negative start of `lastCopyAsked` lets the very first request through.
    double clock = 0, lastCopyAsked = -1e9;
    std::uint64_t lastDigest = 0;   // of the last picture copied

    // the overlay's own node tree, drawn after the game's scene
    RefPtr<Node> root;
    // Created by `build` on the first draw that has something to show, and null until then.
    RefPtr<LayerColor> dim, panel, noticeStrip;
    RefPtr<DrawNode> shapes;
    RefPtr<Label> title, subtitle, words, yes, no, noticeLabel;
    RefPtr<Sprite> noticeThumbnail;
    std::array<RefPtr<Label>, ParentGate::kKeys> keyLabels;

    // The one place where `dialog` changes. Forgetting `pressed` keeps a button held in one dialog
    // from counting in the next, and the exit dialog gets new numbers each time it opens.
    void open(Dialog d) {
        dialog = d;
        pressed = kNothing;
        if (d == Dialog::Exit) gate.deal();
    }

    void close() { open(Dialog::None); }

    // Closing comes first because the game may answer the back key by asking for a dialog, and
    // those requests are ignored unless `dialog` is None. The key goes straight to the director,
    // past this host's own key handlers.
    void confirmBack() {
        close();
        // the game goes back as if the device's back key had been pressed
        auto& director = Director::instance();
        director.handleKeyPressed(KeyCode::Back);
        director.handleKeyReleased(KeyCode::Back);
    }

    void leave(const char* how) {
        close();
        log::info(std::string("host: leaving the game (") + how + ")");
        Director::instance().end();
    }

    // which exit-dialog button is under a point (design units)
    static int gateButtonAt(Vec2 p) {
        // `keyAt` works with offsets from the window's centre, and a result of 0 means no key is
        // there, so the test goes on to the No button.
        if (const int key = ParentGate::keyAt(p - centre())) return key;
        if (inCircle(p, DesktopHost::stayButtonCentre(), kStayRadius)) return kNo;
        return kNothing;
    }

    // kYes and kNo lie above the nine keys and kNothing below them, so the range alone tells keys
    // from the other buttons.
    static bool isKey(int button) { return button >= 1 && button <= ParentGate::kKeys; }

    // Replaces whatever notice is up and restarts its time. Leaving out the picture clears the old
    // thumbnail, which would otherwise appear beside unrelated words.
    void showNotice(const std::string& text, RefPtr<Texture> picture = nullptr) {
        noticeText = text;
        noticePicture = std::move(picture);
        noticeLeft = kNoticeSeconds;
    }

    // Runs on the thread that collects the result, not on the worker: it changes notice state and
    // makes the texture from the plain Image the worker filled in.
    void noteCopy(CopyResult r) {
        if (r.sameAsLast) {
            log::info("host: the same picture as the last one copied; not copied again");
            showNotice("Already in Pictures");
        } else if (r.path.empty()) {
            log::warn("host: the picture could not be saved: " + r.error);
            showNotice("The picture could not be saved");
        } else {
            // the path is for whoever reads the log; the notice says where in words a parent uses
            log::info("host: picture saved to " + r.path);
            // Remembered only after a successful save, so a picture whose copy failed can be asked
            // for again without being taken for a repeat.
            lastDigest = r.digest;
            showNotice("Saved to Pictures", r.thumbnail.empty() ? nullptr : Texture::create(std::move(r.thumbnail)));
        }
    }

    std::string folder() const { return picturesFolder.empty() ? DesktopHost::picturesFolder() : picturesFolder; }

    void startCopy() {
        if (copy.valid()) {
            log::info("host: a picture is still being saved; this one is not copied");
            return;
        }
        // Measured from the last accepted request; dropped ones do not extend the wait. With one
        // accepted at 10.0, a request at 12.9 is dropped and one at 13.0 goes through. A failed or
        // repeated copy starts the wait as well.
        if (clock - lastCopyAsked < kShareQuietSeconds) {
            log::info("host: a picture was saved a moment ago; this one is not copied");
            return;
        }
        lastCopyAsked = clock;
        const std::string source = FileUtils::instance().writablePath() + kScreenshot;
        // Everything is captured by value and `this` is not, so the worker reads no field that the
        // game's thread may change meanwhile.
        auto work = [source, folder = folder(), last = lastDigest] {
            CopyResult r;
            if (folder.empty()) {
                r.error = "no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)";
                return r;
            }
            // The digest is taken before copying, so an unchanged picture costs one read and
            // leaves no second file.
            r.digest = fileDigest(source);
            if (r.digest != 0 && r.digest == last) {
                r.sameAsLast = true;
                return r;
            }
            r.path = copyPictureForParent(source, folder, r.thumbnail, kThumbnailSide, r.error);
            return r;
        };
        // a headless run copies at once, so its notice starts on the same step every run
        if (copyInline) noteCopy(work());
        else copy = std::async(std::launch::async, work);
    }

    void collectCopies(bool wait) {
        if (!copy.valid()) return;
        // A zero wait only asks whether the result is there, so a frame is never held up by a slow
        // disk.
        if (!wait && copy.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        // `get` leaves the future invalid, and that is what lets `startCopy` accept the next
        // request.
        noteCopy(copy.get());
    }

    // Makes the nodes once; later calls return at once. The z-orders matter: dimming 0, panel 1,
    // drawn buttons 2, their labels 3, then the notice strip 4 with its words and thumbnail 5, so
    // a notice stays readable over an open dialog. Text and positions that depend on the state are
    // left to `layout`.
    void build() {
        if (root) return;
        root = Node::create();
        const Size win = Director::instance().getWinSize();
        dim = LayerColor::create({0, 0, 0, 150}, win.width, win.height);
        dim->setOpacity(150);
        root->addChild(dim.get(), 0);
        panel = LayerColor::create({255, 236, 246, 255}, 600, 330);
        root->addChild(panel.get(), 1);
        shapes = DrawNode::create();
        root->addChild(shapes.get(), 2);
        title = makeLabel("", 40, {120, 40, 110, 255});
        subtitle = makeLabel("", 22, {120, 40, 110, 255});
        yes = makeLabel("Yes", 30, Color4B::WHITE);
        no = makeLabel("No", 30, Color4B::WHITE);
        words = makeLabel("", 30, {200, 40, 100, 255});
        for (auto* l : {title.get(), subtitle.get(), words.get(), yes.get(), no.get()}) root->addChild(l, 3);
        for (std::size_t i = 0; i < keyLabels.size(); ++i) {
            // Index 0 holds the label "1", so key n is found at n - 1.
            keyLabels[i] = makeLabel(std::to_string(i + 1), 40, Color4B::WHITE);
            root->addChild(keyLabels[i].get(), 3);
        }
        noticeStrip = LayerColor::create({60, 20, 70, 220}, win.width, kNoticeHeight);
        noticeStrip->setOpacity(220);
        root->addChild(noticeStrip.get(), 4);
        noticeLabel = makeLabel("", kNoticeSize, Color4B::WHITE);
        root->addChild(noticeLabel.get(), 5);
        noticeThumbnail = Sprite::create();
        root->addChild(noticeThumbnail.get(), 5);
    }

    // Takes the bottom left and top right corners and draws the four sides in turn. The lines go
    // into `shapes`, so this has to follow the `clear` in `layout`.
    void drawFrame(Vec2 bl, Vec2 tr) {
        const Color4F border(230 / 255.f, 90 / 255.f, 160 / 255.f, 1);
        shapes->drawSegment(bl, {tr.x, bl.y}, 3, border);
        shapes->drawSegment({tr.x, bl.y}, tr, 3, border);
        shapes->drawSegment(tr, {bl.x, tr.y}, 3, border);
        shapes->drawSegment({bl.x, tr.y}, bl, 3, border);
    }

    // one dot for each number the line names, filled once it has been tapped
    void drawProgress(Vec2 c) {
        constexpr float kGap = 36;
        // Centres the row on c.x. With four numbers the dots sit at -54, -18, 18 and 54 from the
        // centre.
        const float left = c.x - kGap * float(ParentGate::kLength - 1) / 2;
        for (int i = 0; i < ParentGate::kLength; ++i) {
            const Vec2 at{left + kGap * float(i), c.y + 150};
            shapes->drawDot(at, 10, {0.75f, 0.15f, 0.5f, 1});
            // A smaller pale dot on top turns the solid one into a ring for a number still to be
            // tapped. After two right taps, dots 0 and 1 are solid and 2 and 3 are rings.
            if (i >= gate.progress()) shapes->drawDot(at, 7, {1, 0.93f, 0.96f, 1});
        }
    }

    // Brings the whole tree in line with the state on each draw, with positions worked out from
    // the present window size. Needs `build` to have run.
    void layout() {
        const Size win = Director::instance().getWinSize();
        const Vec2 c = centre();
        // Both are false when only a notice is showing; the dialog's nodes are then hidden and
        // just the strip is drawn.
        const bool exit = dialog == Dialog::Exit, back = dialog == Dialog::Back, open = exit || back;
        for (Node* n : {static_cast<Node*>(dim.get()), static_cast<Node*>(panel.get()),
                        static_cast<Node*>(shapes.get()), static_cast<Node*>(title.get()),
                        static_cast<Node*>(subtitle.get()), static_cast<Node*>(no.get())}) {
            n->setVisible(open);
        }
        yes->setVisible(back);
        words->setVisible(exit);
        for (auto& l : keyLabels) l->setVisible(exit);
        dim->setContentSize(win);
        // Half the panel's height: 640 units in all for the exit dialog with its keypad, 330 for
        // the back dialog.
        const float halfHeight = exit ? kExitHalfHeight : 165;
        panel->setContentSize({600, halfHeight * 2});
        panel->setPosition(c.x - 300, c.y - halfHeight);
        title->setPosition(c.x, c.y + (exit ? 275 : 105));
        subtitle->setPosition(c.x, c.y + (exit ? 230 : 55));
        words->setPosition(c.x, c.y + 192);
        // The shapes are drawn anew each time; without this, the frames, dots and buttons of
        // earlier draws would pile up.
        shapes->clear();
        if (exit) {
            title->setString("Leave the game?");
            subtitle->setString("A grown-up taps these numbers in order:");
            words->setString(gate.inWords());
            no->setString("No");
            no->setPosition(DesktopHost::stayButtonCentre());
            drawFrame({c.x - 300, c.y - halfHeight}, {c.x + 300, c.y + halfHeight});
            drawProgress(c);
            for (int n = 1; n <= ParentGate::kKeys; ++n) {
                const Vec2 at = DesktopHost::gateKeyCentre(n);
                keyLabels[std::size_t(n - 1)]->setPosition(at);
                // every key looks the same: nothing but the words says which ones leave
                shapes->drawDot(at, ParentGate::kKeyRadius,
                                pressed == n ? Color4F(0.85f, 0.3f, 0.55f, 1) : Color4F(0.94f, 0.43f, 0.67f, 1));
            }
            shapes->drawDot(DesktopHost::stayButtonCentre(), kStayRadius,
                            pressed == kNo ? Color4F(0.5f, 0.5f, 0.68f, 1) : Color4F(0.63f, 0.63f, 0.78f, 1));
        } else if (back) {
            title->setString("Back to the menu?");
            subtitle->setString("");
            no->setString("No");
            const Vec2 y = DesktopHost::yesButtonCentre(), n = DesktopHost::noButtonCentre();
            yes->setPosition(y);
            no->setPosition(n);
            drawFrame({c.x - 300, c.y - halfHeight}, {c.x + 300, c.y + halfHeight});
            shapes->drawDot(y, kButtonRadius, pressed == kYes ? Color4F(0.85f, 0.3f, 0.55f, 1) : Color4F(0.94f, 0.43f, 0.67f, 1));
            shapes->drawDot(n, kButtonRadius, pressed == kNo ? Color4F(0.5f, 0.5f, 0.68f, 1) : Color4F(0.63f, 0.63f, 0.78f, 1));
        }

        const bool showNotice = noticeLeft > 0 && !noticeText.empty();
        noticeStrip->setVisible(showNotice);
        noticeLabel->setVisible(showNotice);
        noticeStrip->setContentSize({win.width, kNoticeHeight});
        noticeStrip->setPosition(0, 40);
        // Set before the label is measured below, since the centring uses the width of the new
        // text. An unchanged text is not set again.
        if (showNotice && noticeLabel->getString() != noticeText) noticeLabel->setString(noticeText);
        // the thumbnail and the words stand side by side, centred in the strip together
        const bool withPicture = showNotice && noticePicture;
        noticeThumbnail->setVisible(withPicture);
        // The 14 is the gap between thumbnail and words. For a window 960 wide, a thumbnail of 56
        // and words 200 wide, the line is 270 and starts at 345; the thumbnail is centred at 373
        // and the words at 515, ending at 615.
        const float pictureWidth = withPicture ? float(noticePicture->width()) + 14 : 0;
        const float line = noticeLabel->getContentSize().width + pictureWidth;
        const float startX = win.width / 2 - line / 2;
        noticeLabel->setPosition(startX + pictureWidth + noticeLabel->getContentSize().width / 2, 40 + kNoticeHeight / 2);
        if (withPicture) {
            if (noticeThumbnail->getTexture() != noticePicture.get()) noticeThumbnail->setTexture(noticePicture.get());
            noticeThumbnail->setPosition(startX + float(noticePicture->width()) / 2, 40 + kNoticeHeight / 2);
        }
    }
};

DesktopHost::DesktopHost() : impl_(std::make_unique<Impl>()) {}

DesktopHost::~DesktopHost() {
    // let a running copy finish; its result no longer matters
    if (impl_->copy.valid()) impl_->copy.wait();
    if (impl_->tidying.valid()) impl_->tidying.wait();
}

// The plain pointer is taken before the move, which leaves `h` empty.
DesktopHost* DesktopHost::install() {
    auto h = std::make_unique<DesktopHost>();
    DesktopHost* raw = h.get();
    setHost(std::move(h));
    return raw;
}

void DesktopHost::setKiosk(bool on) { impl_->kiosk = on; }
bool DesktopHost::isKiosk() const { return impl_->kiosk; }
void DesktopHost::seedGate(std::uint32_t seed) { impl_->gate.seed(seed); }
void DesktopHost::setCopiesInline(bool on) { impl_->copyInline = on; }

void DesktopHost::setPicturesFolder(std::string folder) { impl_->picturesFolder = std::move(folder); }

// The folder and the inline setting are read at the time of the call, so `setPicturesFolder` and
// `setCopiesInline` have to come before it to have an effect here.
void DesktopHost::removeLeftoverCopies() {
    const std::string folder = impl_->folder();
    if (folder.empty()) return;
    auto tidy = [folder] {
        std::error_code ec;
        // With an error code passed in, a folder that does not exist yet just gives false instead
        // of throwing, and there is nothing to tidy.
        if (fs::is_directory(folder, ec)) FileUtils::removeStaleTemporaries(folder);
    };
    // a parent's pictures folder may be large: the listing is no part of the start-up
    if (impl_->copyInline) tidy();
    else impl_->tidying = std::async(std::launch::async, tidy);
}

void DesktopHost::showFullAd() { log::info("host: showFullAd (the desktop shows no ads)"); }

void DesktopHost::showExitDialog() {
    if (impl_->kiosk) {
        log::info("host: kiosk mode, the back key does not leave (Ctrl+Shift+Q held for 2 s quits)");
        return;
    }
    // A request while a dialog is open is ignored. Opening again would deal new numbers and lose
    // the taps already made.
    if (impl_->dialog == Dialog::None) impl_->open(Dialog::Exit);
}

// Not barred by kiosk mode: going back to the menu does not leave the program.
void DesktopHost::OpenKeyBackDialog() {
    if (impl_->dialog == Dialog::None) impl_->open(Dialog::Back);
}

// Sharing and saving to the album are the same copy here, so they share one quiet time: a share
// right after a save is dropped.
void DesktopHost::ShowShareDailog() { impl_->startCopy(); }

void DesktopHost::SaveImageToAlbum() { impl_->startCopy(); }

bool DesktopHost::update(float dtSec) {
    auto& s = *impl_;
    // The tuple holds copies, not references, so `before` keeps the old values while the fields
    // change.
    const auto shown = [&s] { return std::tuple(s.dialog, s.noticeLeft > 0, s.noticeText); };
    // Taken before a finished copy is collected, so the notice it brings up counts as a change. A
    // notice that merely ticks down does not; its running out does.
    const auto before = shown();
    s.collectCopies(false);
    s.clock += dtSec;
    if (s.noticeLeft > 0) s.noticeLeft -= dtSec;
    if (s.chordDown) {
        s.chordHeld += dtSec;
        // With steps of 0.5 s the program ends on the fourth update after the chord went down.
        // `chordDown` is cleared so that later updates do not end it again.
        if (s.chordHeld >= kChordSeconds) {
            s.chordDown = false;
            s.leave("Ctrl+Shift+Q held");
        }
    }
    return shown() != before;
}

// Creates nothing while there is nothing to show, so a run without dialogs or notices never loads
// the overlay's font or nodes.
void DesktopHost::drawOverlay(Renderer& renderer) {
    auto& s = *impl_;
    if (s.dialog == Dialog::None && s.noticeLeft <= 0) return;
    s.build();
    s.layout();
    s.root->visit(renderer, AffineTransform::identity(), 255);
}

// An open dialog takes each new touch, also one beside its buttons, so nothing behind it can be
// tapped. A notice alone takes none.
bool DesktopHost::handleTouchBegan(int id, Vec2 viewPixels) {
    auto& s = *impl_;
    if (s.dialog == Dialog::None) return false;
    // Claimed before the buttons are looked at, because a wrong or final number closes the dialog
    // right here and the rest of the touch must still be kept from the game.
    s.claimedTouches.insert(id);
    const Vec2 p = Director::instance().convertToGL(viewPixels);
    s.pressed = Impl::kNothing;
    if (s.dialog == Dialog::Exit) {
        const int button = Impl::gateButtonAt(p);
        s.pressed = button;
        // The number keys act as soon as they are touched; No, and both buttons of the back
        // dialog, wait for the finger to lift.
        if (Impl::isKey(button)) {
            switch (s.gate.press(button)) {
                case ParentGate::Press::Next: break;
                case ParentGate::Press::Passed: s.leave("the named numbers tapped in order"); break;
                case ParentGate::Press::Wrong:
                    // whoever tapped it did not read the dialog: back to the game
                    log::info("host: a number the exit dialog did not name next; staying in the game");
                    s.close();
                    break;
            }
        }
    } else if (inCircle(p, yesButtonCentre(), kButtonRadius)) {
        s.pressed = Impl::kYes;
    } else if (inCircle(p, noButtonCentre(), kButtonRadius)) {
        s.pressed = Impl::kNo;
    }
    return true;
}

bool DesktopHost::handleTouchMoved(int id, Vec2 viewPixels) {
    auto& s = *impl_;
    if (!s.claimedTouches.count(id)) return false;
    // The dialog may have closed under the finger; the touch is still ours, there is just nothing
    // left to update.
    if (s.dialog == Dialog::None || s.pressed == Impl::kNothing) return true;
    const Vec2 p = Director::instance().convertToGL(viewPixels);
    const int under = s.dialog == Dialog::Exit ? Impl::gateButtonAt(p)
                      : inCircle(p, yesButtonCentre(), kButtonRadius) ? Impl::kYes
                      : inCircle(p, noButtonCentre(), kButtonRadius) ? Impl::kNo
                                                                     : Impl::kNothing;
    // sliding off a button lets go of it
    if (under != s.pressed) s.pressed = Impl::kNothing;
    return true;
}

bool DesktopHost::handleTouchEnded(int id, Vec2 viewPixels) {
    auto& s = *impl_;
    // `erase` gives 0 for an id that was never claimed, and that touch belongs to the game.
    if (!s.claimedTouches.erase(id)) return false;
    if (s.dialog == Dialog::None) return true;
    const Vec2 p = Director::instance().convertToGL(viewPixels);
    const int pressed = s.pressed;
    // Cleared before acting, so no button stays highlighted when the touch ends elsewhere.
    s.pressed = Impl::kNothing;
    if (s.dialog == Dialog::Exit) {
        // A button counts only if the touch both began and ended on it. A number key does nothing
        // here.
        if (pressed == Impl::kNo && Impl::gateButtonAt(p) == Impl::kNo) s.close();
    } else if (pressed == Impl::kYes && inCircle(p, yesButtonCentre(), kButtonRadius)) {
        s.confirmBack();
    } else if (pressed == Impl::kNo && inCircle(p, noButtonCentre(), kButtonRadius)) {
        s.close();
    }
    return true;
}

bool DesktopHost::handleKeyPressed(KeyCode key) {
    auto& s = *impl_;
    if (key == KeyCode::QuitChord) {
        // only a kiosk listens for the chord; elsewhere the window's close button is the way out
        if (!s.kiosk) return false;
        // Further presses while the chord is held must not restart the time. The notice stays up
        // for 4 s, longer than the 2 s hold.
        if (!s.chordDown) {
            s.chordDown = true;
            s.chordHeld = 0;
            s.showNotice("Keep holding Ctrl+Shift+Q to quit");
        }
        return true;
    }
    // With a dialog open the press is swallowed without effect; the dialogs answer to the release.
    return s.dialog != Dialog::None;
}

bool DesktopHost::handleKeyReleased(KeyCode key) {
    auto& s = *impl_;
    if (key == KeyCode::QuitChord) {
        if (!s.kiosk) return false;
        s.chordDown = false;
        s.chordHeld = 0;
        // Takes the notice down at once, since it asks for a hold that is over.
        s.noticeLeft = 0;
        return true;
    }
    if (s.dialog == Dialog::None) return false;
    if (key == KeyCode::Back) {
        s.close();
    } else if (key == KeyCode::Enter && s.dialog == Dialog::Back) {
        // Enter answers "Back to the menu?"; it never leaves the game
        s.confirmBack();
    }
    return true;
}

DesktopHost::Dialog DesktopHost::dialog() const { return impl_->dialog; }
// The time left is checked because the text of an expired notice is still stored.
std::string DesktopHost::notice() const { return impl_->noticeLeft > 0 ? impl_->noticeText : std::string(); }
void DesktopHost::finishPendingCopies() {
    // Waits for the worker and then shows its notice, just as `update` would have done.
    impl_->collectCopies(true);
    if (impl_->tidying.valid()) impl_->tidying.get();
}
// The pointer is borrowed: the next notice drops this host's reference to the texture.
Texture* DesktopHost::noticePicture() const { return impl_->noticeLeft > 0 ? impl_->noticePicture.get() : nullptr; }
const std::array<int, ParentGate::kLength>& DesktopHost::gateSequence() const { return impl_->gate.sequence(); }
int DesktopHost::gateProgress() const { return impl_->gate.progress(); }

Vec2 DesktopHost::gateKeyCentre(int number) { return centre() + ParentGate::keyOffset(number); }
// For a 960 by 640 window Yes is centred at (350, 270) and No at (610, 270). They are 260 apart
// with a radius of 56 each, so no point lies on both.
Vec2 DesktopHost::yesButtonCentre() { return centre() + Vec2{-130, -50}; }
Vec2 DesktopHost::noButtonCentre() { return centre() + Vec2{130, -50}; }
// With its radius of 44 the button reaches 299 below the centre, inside the panel's 320.
Vec2 DesktopHost::stayButtonCentre() { return centre() + Vec2{0, -255}; }

// Only works out the path and creates nothing. XDG_PICTURES_DIR=/data/pics gives /data/pics/Tiara;
// a relative value is passed over and HOME is tried. An empty result makes `startCopy` report an
// error and `removeLeftoverCopies` do nothing.
std::string DesktopHost::picturesFolder() {
    // the XDG folder counts only when absolute, as the XDG rules say
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && xdg[0] == '/') {
        return (fs::path(xdg) / "Tiara").string();
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return (fs::path(home) / "Pictures" / "Tiara").string();
    }
    return {};
}

}  // namespace host
