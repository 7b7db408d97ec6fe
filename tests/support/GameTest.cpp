/*
 * Gives each test a reset engine with its own folder, settings, log and random numbers, and lets
 * it play the game by hand. The helpers step the director frame by frame instead of waiting for
 * real time, and hand touches and keys to it directly. Tests then look at the node tree, the
 * recorded audio or the log lines.
 */
#include "GameTest.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

namespace fs = std::filesystem;

void GameTest::SetUp() {
    using namespace engine;
    Director::instance().reset();
    log::setEchoToStderr(std::getenv("TIARA_TEST_LOG") != nullptr);
    // each test reads its own lines: a whole binary's run (the shuffled one logs every test's
    // lines in one process) would otherwise fill the history, and later lines go to stderr only
    log::clearHistory();
    logStart_ = 0;

    // a private writable folder per test, removed afterwards
    std::string tmpl = (fs::temp_directory_path() / "tiara-test-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so it needs a writable buffer that ends in a null.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* dir = ::mkdtemp(buf.data());
    // A failure returns from SetUp here with writable_ not yet set, which is why TearDown checks
    // it for empty before deleting.
    ASSERT_NE(dir, nullptr) << "cannot make a temporary folder";
    writable_ = std::string(dir) + "/";
    FileUtils::instance().setWritablePath(writable_);
    FileUtils::instance().setSearchPaths({writable_});
    KeyValueStore::resetInstance(writable_ + "settings.json");

    // pictures a test wrote under a name another test also uses must not come from the cache
    TextureCache::instance().removeAllTextures();
    setAudio(std::make_unique<RecordingAudio>());
    // A fixed seed gives a test the same numbers whichever tests ran before it.
    random::setSource(random::makeSeededSource(1));
    random::reseedShuffle();
}

void GameTest::TearDown() {
    using namespace engine;
    // Comes first, so a fake file system left by a test is gone before the rest is torn down.
    FileSystem::install(nullptr);
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
    setAudio(std::make_unique<RecordingAudio>());
    random::setSource(nullptr);
    random::reseedShuffle();
    FileUtils::instance().setSearchPaths({});
    log::setEchoToStderr(true);
    if (!writable_.empty()) {
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(writable_, ec);
    }
}

void GameTest::stepFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step();
}

// Rounds to whole frames: at an interval of 1/60, 0.5 seconds is 30 steps, and anything under half
// an interval is none.
void GameTest::advance(double seconds) {
    double interval = engine::Director::instance().getAnimationInterval();
    stepFrames(static_cast<int>(std::lround(seconds / interval)));
}

double GameTest::now() const { return engine::Director::instance().getTotalTime(); }

namespace {
engine::Vec2 toView(engine::Vec2 p) { return engine::Director::instance().convertToUI(p); }
}  // namespace

void GameTest::press(engine::Vec2 p) {
    engine::Director::instance().getEventDispatcher().dispatchTouchBegan(0, p, toView(p));
}

void GameTest::move(engine::Vec2 p) {
    engine::Director::instance().getEventDispatcher().dispatchTouchMoved(0, p, toView(p));
}

void GameTest::release(engine::Vec2 p) {
    engine::Director::instance().getEventDispatcher().dispatchTouchEnded(0, p, toView(p));
}

void GameTest::tap(engine::Vec2 p) {
    press(p);
    stepFrames(1);
    release(p);
    stepFrames(1);
}

void GameTest::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    press(from);
    // At least one step, so a drag of zero seconds still moves to its end and the division below
    // is never by zero. With 6 steps the moves fall at 1/6, 2/6 and so on up to 1.
    int steps = std::max(1, static_cast<int>(std::lround(seconds / engine::Director::instance().getAnimationInterval())));
    for (int i = 1; i <= steps; ++i) {
        stepFrames(1);
        float f = float(i) / float(steps);
        move(from + (to - from) * f);
    }
    release(to);
    stepFrames(1);
}

void GameTest::pressBack() { pressKey(engine::KeyCode::Back); }

void GameTest::pressKey(engine::KeyCode key) {
    // as the window gives it: through the director, which holds a back key through a transition
    engine::Director::instance().handleKeyReleased(key);
    stepFrames(1);
}

void GameTest::runScene(engine::Scene* scene) {
    engine::Director::instance().runWithScene(scene);
    stepFrames(1);
}

engine::Scene* GameTest::runningScene() const { return engine::Director::instance().getRunningScene(); }

// Puts in a new, empty recorder if the current audio is not one, so the reference is always valid.
engine::RecordingAudio& GameTest::audio() const {
    auto* rec = engine::recordingAudio();
    if (!rec) {
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        rec = engine::recordingAudio();
    }
    return *rec;
}

bool GameTest::effectPlayed(const std::string& file) const {
    auto all = effects();
    return std::find(all.begin(), all.end(), file) != all.end();
}

std::vector<std::string> GameTest::logLines() const {
    const auto& h = engine::log::history();
    // If the history was cleared and is now shorter than the start mark, the iterator below would
    // lie past its end.
    if (logStart_ >= h.size()) return {};
    return {h.begin() + static_cast<std::ptrdiff_t>(logStart_), h.end()};
}

engine::Node* GameTest::findByTag(int tag) const { return findNodeByTag(runningScene(), tag); }

// Searches depth first, a node before its children, so the first match in that order wins. A null
// root gives null.
engine::Node* findNodeByTag(engine::Node* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (const auto& c : root->getChildren())
        if (auto* n = findNodeByTag(c.get(), tag)) return n;
    return nullptr;
}

void forEachNode(engine::Node* root, const std::function<void(engine::Node*)>& fn) {
    if (!root) return;
    // The node is handled before its child list is read, so children that fn adds to it are
    // visited too.
    fn(root);
    for (const auto& c : root->getChildren()) forEachNode(c.get(), fn);
}
