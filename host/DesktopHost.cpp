#include "DesktopHost.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <set>
#include <system_error>
#include <vector>

#include "engine/Engine.h"

namespace fs = std::filesystem;
using namespace engine;

namespace host {
namespace {

constexpr const char* kFont = "PaytoneOne-Regular.ttf";
constexpr const char* kScreenshot = "Image_Save.png";
constexpr float kHintSeconds = 2.5f;

struct CopyResult {
    std::string path;
    std::string error;
};

Vec2 centre() {
    const Size win = Director::instance().getWinSize();
    return {win.width / 2, win.height / 2};
}

bool inCircle(Vec2 p, Vec2 c, float r) { return p.distance(c) <= r; }

RefPtr<Label> makeLabel(const std::string& text, float size, Color4B color) {
    auto label = Label::createWithTTF(text, kFont, size);
    label->setTextColor(color);
    return label;
}

}  // namespace

struct DesktopHost::Impl {
    Dialog dialog = Dialog::None;
    // the exit dialog's hold: by a touch on Yes or by holding Enter
    bool touchHolding = false, keyHolding = false;
    float held = 0, hintLeft = 0;
    // which button a claimed touch began on: 0 none, 1 yes, 2 no
    int pressed = 0;
    std::set<int> claimedTouches;

    std::string noticeText;
    float noticeLeft = 0;
    std::vector<std::future<CopyResult>> copies;

    // the overlay's own node tree, drawn after the game's scene
    RefPtr<Node> root;
    RefPtr<LayerColor> dim, panel, noticeStrip;
    RefPtr<DrawNode> shapes;
    RefPtr<Label> title, subtitle, yes, no, hint, noticeLabel;

    bool holding() const { return touchHolding || keyHolding; }

    void open(Dialog d) {
        dialog = d;
        touchHolding = keyHolding = false;
        held = 0;
        hintLeft = 0;
        pressed = 0;
    }

    void close() { open(Dialog::None); }

    void stopHold() {
        if (holding() && held < kHoldSeconds) hintLeft = kHintSeconds;
        touchHolding = keyHolding = false;
        held = 0;
    }

    void confirmBack() {
        close();
        // the game goes back as if the device's back key had been pressed
        auto& director = Director::instance();
        director.handleKeyPressed(KeyCode::Back);
        director.handleKeyReleased(KeyCode::Back);
    }

    void leave() {
        close();
        log::info("host: leaving the game");
        Director::instance().end();
    }

    void startCopy() {
        const std::string source = FileUtils::instance().writablePath() + kScreenshot;
        const std::string folder = DesktopHost::picturesFolder();
        copies.push_back(std::async(std::launch::async, [source, folder] {
            CopyResult r;
            if (folder.empty()) {
                r.error = "no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)";
                return r;
            }
            r.path = DesktopHost::copyPicture(source, folder, r.error);
            return r;
        }));
    }

    void collectCopies(bool wait) {
        for (auto it = copies.begin(); it != copies.end();) {
            if (!wait && it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++it;
                continue;
            }
            CopyResult r = it->get();
            it = copies.erase(it);
            if (r.path.empty()) {
                log::warn("host: the picture could not be saved: " + r.error);
                noticeText = "The picture could not be saved";
            } else {
                log::info("host: picture saved to " + r.path);
                noticeText = "Picture saved: " + r.path;
            }
            noticeLeft = kNoticeSeconds;
        }
    }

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
        hint = makeLabel("Keep holding Yes until the ring is full", 20, {200, 40, 100, 255});
        for (auto* l : {title.get(), subtitle.get(), yes.get(), no.get(), hint.get()}) root->addChild(l, 3);
        noticeStrip = LayerColor::create({60, 20, 70, 220}, win.width, 64);
        noticeStrip->setOpacity(220);
        root->addChild(noticeStrip.get(), 4);
        noticeLabel = makeLabel("", 18, Color4B::WHITE);
        root->addChild(noticeLabel.get(), 5);
    }

    void layout() {
        const Size win = Director::instance().getWinSize();
        const Vec2 c = centre();
        const bool open = dialog != Dialog::None;
        for (Node* n : {static_cast<Node*>(dim.get()), static_cast<Node*>(panel.get()),
                        static_cast<Node*>(shapes.get()), static_cast<Node*>(title.get()),
                        static_cast<Node*>(subtitle.get()), static_cast<Node*>(yes.get()),
                        static_cast<Node*>(no.get())}) {
            n->setVisible(open);
        }
        hint->setVisible(open && dialog == Dialog::Exit && hintLeft > 0);
        dim->setContentSize(win);
        panel->setPosition(c.x - 300, c.y - 165);
        title->setPosition(c.x, c.y + 105);
        subtitle->setPosition(c.x, c.y + 55);
        hint->setPosition(c.x, c.y - 143);
        const Vec2 y = DesktopHost::yesButtonCentre(), n = DesktopHost::noButtonCentre();
        yes->setPosition(y);
        no->setPosition(n);
        if (dialog == Dialog::Exit) {
            title->setString("Leave the game?");
            subtitle->setString("Hold Yes to leave");
        } else if (dialog == Dialog::Back) {
            title->setString("Back to the menu?");
            subtitle->setString("");
        }

        shapes->clear();
        if (open) {
            const Color4F border(230 / 255.f, 90 / 255.f, 160 / 255.f, 1);
            const Vec2 bl{c.x - 300, c.y - 165}, tr{c.x + 300, c.y + 165};
            shapes->drawSegment(bl, {tr.x, bl.y}, 3, border);
            shapes->drawSegment({tr.x, bl.y}, tr, 3, border);
            shapes->drawSegment(tr, {bl.x, tr.y}, 3, border);
            shapes->drawSegment({bl.x, tr.y}, bl, 3, border);
            const bool yesDown = pressed == 1 || keyHolding;
            shapes->drawDot(y, kButtonRadius, yesDown ? Color4F(0.85f, 0.3f, 0.55f, 1) : Color4F(0.94f, 0.43f, 0.67f, 1));
            shapes->drawDot(n, kButtonRadius, pressed == 2 ? Color4F(0.5f, 0.5f, 0.68f, 1) : Color4F(0.63f, 0.63f, 0.78f, 1));
            if (dialog == Dialog::Exit) {
                // the ring around Yes fills while it is held
                const float ringR = kButtonRadius + 12;
                const int kSegments = 64;
                auto at = [&](int i) {
                    const float a = degToRad(90.0f - 360.0f * float(i) / kSegments);
                    return Vec2{y.x + ringR * std::cos(a), y.y + ringR * std::sin(a)};
                };
                for (int i = 0; i < kSegments; ++i) shapes->drawSegment(at(i), at(i + 1), 4, {0.9f, 0.85f, 0.9f, 1});
                const int filled = int(std::floor(kSegments * std::min(1.0f, held / kHoldSeconds)));
                for (int i = 0; i < filled; ++i) shapes->drawSegment(at(i), at(i + 1), 6, {0.75f, 0.15f, 0.5f, 1});
            }
        }

        const bool showNotice = noticeLeft > 0 && !noticeText.empty();
        noticeStrip->setVisible(showNotice);
        noticeLabel->setVisible(showNotice);
        noticeStrip->setContentSize({win.width, 64});
        noticeStrip->setPosition(0, 40);
        noticeLabel->setPosition(win.width / 2, 72);
        if (showNotice && noticeLabel->getString() != noticeText) noticeLabel->setString(noticeText);
    }
};

DesktopHost::DesktopHost() : impl_(std::make_unique<Impl>()) {}

DesktopHost::~DesktopHost() {
    // let running copies finish; their results no longer matter
    for (auto& f : impl_->copies) f.wait();
}

DesktopHost* DesktopHost::install() {
    auto h = std::make_unique<DesktopHost>();
    DesktopHost* raw = h.get();
    setHost(std::move(h));
    return raw;
}

void DesktopHost::showFullAd() { log::info("host: showFullAd (the desktop shows no ads)"); }

void DesktopHost::showExitDialog() {
    if (impl_->dialog == Dialog::None) impl_->open(Dialog::Exit);
}

void DesktopHost::OpenKeyBackDialog() {
    if (impl_->dialog == Dialog::None) impl_->open(Dialog::Back);
}

void DesktopHost::ShowShareDailog() { impl_->startCopy(); }

void DesktopHost::SaveImageToAlbum() { impl_->startCopy(); }

void DesktopHost::update(float dtSec) {
    auto& s = *impl_;
    s.collectCopies(false);
    if (s.noticeLeft > 0) s.noticeLeft -= dtSec;
    if (s.hintLeft > 0) s.hintLeft -= dtSec;
    if (s.dialog == Dialog::Exit && s.holding()) {
        s.held += dtSec;
        if (s.held >= kHoldSeconds) s.leave();
    }
}

void DesktopHost::drawOverlay(Renderer& renderer) {
    auto& s = *impl_;
    if (s.dialog == Dialog::None && s.noticeLeft <= 0) return;
    s.build();
    s.layout();
    s.root->visit(renderer, AffineTransform::identity(), 255);
}

bool DesktopHost::handleTouchBegan(int id, Vec2 viewPixels) {
    auto& s = *impl_;
    if (s.dialog == Dialog::None) return false;
    s.claimedTouches.insert(id);
    const Vec2 p = Director::instance().convertToGL(viewPixels);
    s.pressed = 0;
    if (inCircle(p, yesButtonCentre(), kButtonRadius)) {
        s.pressed = 1;
        if (s.dialog == Dialog::Exit) {
            s.touchHolding = true;
            s.held = std::max(s.held, 0.0f);
        }
    } else if (inCircle(p, noButtonCentre(), kButtonRadius)) {
        s.pressed = 2;
    }
    return true;
}

bool DesktopHost::handleTouchMoved(int id, Vec2 viewPixels) {
    auto& s = *impl_;
    if (!s.claimedTouches.count(id)) return false;
    const Vec2 p = Director::instance().convertToGL(viewPixels);
    if (s.pressed == 1 && !inCircle(p, yesButtonCentre(), kButtonRadius)) {
        // sliding off Yes lets go of it
        s.pressed = 0;
        if (s.touchHolding) s.stopHold();
    } else if (s.pressed == 2 && !inCircle(p, noButtonCentre(), kButtonRadius)) {
        s.pressed = 0;
    }
    return true;
}

bool DesktopHost::handleTouchEnded(int id, Vec2 viewPixels) {
    auto& s = *impl_;
    if (!s.claimedTouches.erase(id)) return false;
    if (s.dialog == Dialog::None) return true;
    const Vec2 p = Director::instance().convertToGL(viewPixels);
    const int pressed = s.pressed;
    s.pressed = 0;
    if (pressed == 1 && inCircle(p, yesButtonCentre(), kButtonRadius)) {
        if (s.dialog == Dialog::Back) {
            s.confirmBack();
        } else if (s.touchHolding) {
            // let go too early: only a held Yes leaves the game
            s.stopHold();
        }
    } else if (pressed == 2 && inCircle(p, noButtonCentre(), kButtonRadius)) {
        s.close();
    } else if (s.touchHolding) {
        s.stopHold();
    }
    return true;
}

bool DesktopHost::handleKeyPressed(KeyCode key) {
    auto& s = *impl_;
    if (s.dialog == Dialog::None) return false;
    if (key == KeyCode::Enter && s.dialog == Dialog::Exit && !s.keyHolding) {
        s.keyHolding = true;
        s.held = std::max(s.held, 0.0f);
    }
    return true;
}

bool DesktopHost::handleKeyReleased(KeyCode key) {
    auto& s = *impl_;
    if (s.dialog == Dialog::None) return false;
    if (key == KeyCode::Back) {
        s.close();
    } else if (key == KeyCode::Enter) {
        if (s.dialog == Dialog::Back) {
            s.confirmBack();
        } else if (s.keyHolding) {
            s.stopHold();
        }
    }
    return true;
}

DesktopHost::Dialog DesktopHost::dialog() const { return impl_->dialog; }
float DesktopHost::holdProgress() const { return std::min(1.0f, impl_->held / kHoldSeconds); }
bool DesktopHost::holdHintShown() const { return impl_->hintLeft > 0; }
std::string DesktopHost::notice() const { return impl_->noticeLeft > 0 ? impl_->noticeText : std::string(); }
void DesktopHost::finishPendingCopies() { impl_->collectCopies(true); }

Vec2 DesktopHost::yesButtonCentre() { return centre() + Vec2{-130, -50}; }
Vec2 DesktopHost::noButtonCentre() { return centre() + Vec2{130, -50}; }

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

std::string DesktopHost::copyPicture(const std::string& source, const std::string& folder, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        error = "no picture at " + source;
        return {};
    }
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        error = "cannot read " + source;
        return {};
    }
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 1000; ++n) {
        const std::string name = std::string("Tiara-") + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        const std::string target = (fs::path(folder) / name).string();
        // only a name that is taken moves on to the next; a failed write (a full disk) has
        // removed its partial file and stops, so one failure never litters the folder
        switch (FileUtils::writeNew(target, bytes.data(), bytes.size(), error)) {
            case FileUtils::NewFile::Written: return target;
            case FileUtils::NewFile::Exists: continue;
            case FileUtils::NewFile::Failed: return {};
        }
    }
    error = "too many pictures with the same time stamp in " + folder;
    return {};
}

}  // namespace host
