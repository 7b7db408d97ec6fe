#include "Session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "MessageText.h"
#include "Recorder.h"
#include "StartChecks.h"
#include "StateDump.h"
#include "StopSignals.h"
#include "engine/BackgroundWriter.h"
#include "engine/Engine.h"
#include "engine/SdlAudio.h"
#include "DesktopHost.h"
#include "engine/SdlRenderer.h"
#include "engine/SdlWindow.h"
#include "engine/StepPacing.h"

namespace fs = std::filesystem;

namespace tiara {

namespace {

// Most steps one loop turn runs to catch up: after a stall (a debugger, a slow disk) the game
// skips ahead a little instead of racing through seconds of steps.
constexpr int kMaxCatchUpSteps = 8;

void fail(const std::string& message) { std::fprintf(stderr, "tiara: %s\n", message.c_str()); }

bool readFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return !f.bad();
}

enum class Phase { Down, Move, Up };

// Draws the frame only when someone will look at it. A headless run has no window to show its
// frames, so the director's drawing each step is dropped (render targets the game paints into
// are still drawn: they are game state); shots open the gate for their one frame.
class FrameGate final : public engine::Renderer {
public:
    explicit FrameGate(std::unique_ptr<engine::SdlRenderer> inner) : inner_(std::move(inner)) {}
    engine::SdlRenderer& sdl() { return *inner_; }
    void setDrawingFrame(bool on) { open_ = on; }

    void beginFrame() override { if (open_) inner_->beginFrame(); }
    void endFrame() override { if (open_) inner_->endFrame(); }
    void flush() override { inner_->flush(); }
    void drawTriangles(engine::Texture* texture, const std::vector<engine::Vertex>& vertices,
                       const std::vector<int>& indices, engine::BlendFunc blend) override {
        if (open_ || depth_ > 0) inner_->drawTriangles(texture, vertices, indices, blend);
    }
    void drawSampledTriangles(engine::Texture* texture, const std::vector<engine::Vertex>& vertices,
                              const std::vector<int>& indices, engine::BlendFunc blend,
                              engine::Sampling sampling) override {
        if (open_ || depth_ > 0) inner_->drawSampledTriangles(texture, vertices, indices, blend, sampling);
    }
    void pushClip(const engine::Rect& r) override { inner_->pushClip(r); }
    void popClip() override { inner_->popClip(); }
    void beginTarget(engine::Texture* target) override {
        ++depth_;
        inner_->beginTarget(target);
    }
    void clearTarget(engine::Color4F color) override {
        if (open_ || depth_ > 0) inner_->clearTarget(color);
    }
    void endTarget() override {
        if (depth_ > 0) --depth_;
        inner_->endTarget();
    }
    [[nodiscard]] engine::Rect currentTargetRect() const override { return inner_->currentTargetRect(); }
    [[nodiscard]] engine::Image readTarget(engine::Texture* target) override { return inner_->readTarget(target); }
    void upload(engine::Texture* texture) override { inner_->upload(texture); }

private:
    std::unique_ptr<engine::SdlRenderer> inner_;
    bool open_ = true;
    int depth_ = 0;
};

}  // namespace

struct Session::Impl {
    Options options;
    std::vector<ScriptCommand> script;

    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::SdlWindow> window;
    engine::SdlRenderer* sdl = nullptr;      // owned by the director (through the gate)
    FrameGate* gate = nullptr;
    host::DesktopHost* desktop = nullptr;    // owned by the host slot
    InputRecorder recorder;
    std::uint64_t startFrame = 0;
    bool quit = false;
    bool touchDown = false;
    bool hostOwnsTouch = false;
    engine::Vec2 lastTouch;
    int failures = 0;
    double paceStart = 0;
    bool windowShown = true;
    engine::SdlAudio* audioToOpen = nullptr;  // owned by the audio slot; opens after the first step
    std::uint64_t pacedSteps = 0;
    HostInstaller installHost = [] { return host::DesktopHost::install(); };
    double due = 0;  // when the next real-time step falls due
    // the real-time steps' grid: its start, and the steps of it run or skipped so far
    double gridStart = 0;
    std::int64_t gridUsed = 0;
    void restartPace() {
        gridStart = due = engine::SdlWindow::now();
        gridUsed = 0;
    }

    static engine::Director& director() { return engine::Director::instance(); }
    std::uint64_t frame() const { return director().getTotalFrames() - startFrame; }
    bool recording() const { return !options.recordFile.empty(); }
    // the system asking the game to stop (a logout) ends every kind of run, a kiosk's too
    bool ended() const { return quit || director().hasEnded() || StopSignals::caught() != 0; }

    bool setUp(const ApplicationFactory& makeApp);
    void installRenderer();
    void tearDown();

    void touch(Phase phase, engine::Vec2 design);
    void backKey();
    void key(bool down, engine::KeyCode code);
    void drawFrame();

    void step();
    void openAudioAfterFirstStep();
    void handleWindowEvents(bool acceptInput);

    bool ensureOutDir();
    void shot(const std::string& name);
    void dump(const std::string& name);

    engine::Image frameShot();
    void runScript();
    bool tick();
    void runInteractive();
};

// ---- set-up ------------------------------------------------------------------------------------

bool Session::Impl::setUp(const ApplicationFactory& makeApp) {
    // a clean director: no scene, the clock at zero
    director().reset();
    if (options.headless) {
        // a real OpenGL context without a display, and a mixer that plays into nothing. Set only
        // when not so already: threads SDL left running from an earlier session in this process
        // read the environment, and changing it under them is a race
        for (auto [name, value] : {std::pair{"SDL_VIDEODRIVER", "offscreen"}, std::pair{"SDL_AUDIODRIVER", "dummy"}}) {
            const char* now = std::getenv(name);
            if (!now || std::strcmp(now, value) != 0) ::setenv(name, value, 1);
        }
    }

    std::uint32_t seed = 0;
    bool seeded = false;
    if (options.seed) {
        seed = *options.seed;
        seeded = true;
    } else if (recording()) {
        // a recording only replays exactly with the same random draws: fix a seed and note it
        seed = std::random_device{}();
        seeded = true;
    }
    if (seeded) {
        engine::random::setSource(engine::random::makeSeededSource(seed));
        engine::random::reseedShuffle(seed);
    }
    if (recording()) {
        recorder.setHeader({"recorded by tiara; replay with:",
                            "  tiara --headless --seed " + std::to_string(seed) + " --script " +
                                fs::path(options.recordFile).filename().string()});
    }

    auto& files = engine::FileUtils::instance();
    files.setWritablePath(options.dataDir.empty() ? defaultDataDir() : options.dataDir);
    if (!options.assetsDir.empty()) {
        std::vector<std::string> roots{options.assetsDir};
        for (const auto& r : files.assetRoots()) roots.push_back(r);
        files.setAssetRoots(std::move(roots));
    }
    engine::KeyValueStore::resetInstance(files.writablePath() + "settings.json");

    // in a window the sound device opens once the first frame is on screen: opening it (a
    // sound server's connection, the device's start) would otherwise hold the window back; the
    // music the game starts meanwhile begins when the device is there
    std::unique_ptr<engine::AudioService> sound;
    if (!options.mute) {
        using Start = engine::SdlAudio::DeviceStart;
        auto sdlAudio = std::make_unique<engine::SdlAudio>(options.headless ? Start::Now : Start::Later);
        if (!options.headless) audioToOpen = sdlAudio.get();
        sound = std::move(sdlAudio);
    }
    engine::setAudio(std::make_unique<engine::RecordingAudio>(std::move(sound)));

    app = makeApp();
    if (!app) {
        fail("no application to run");
        return false;
    }
    app->initGLContextAttrs();

    engine::SdlWindow::Config wc;
    wc.headless = options.headless;
    wc.fullscreen = options.fullscreen || options.kiosk;
    // the desktop's own shortcuts must not take a kiosk's child elsewhere
    wc.grabKeyboard = options.kiosk;
    window = engine::SdlWindow::open(wc);
    if (!window) {
        fail("cannot open a window (see the log above)");
        return false;
    }
    // without a display the game would run in a window nobody can see, and wait for touches
    // that never come
    if (!options.headless && options.scriptFile.empty() && engine::SdlWindow::fellBackToNoDisplay()) {
        fail("no display to open the game's window on; start it from a desktop session, or use "
             "--headless --script FILE");
        return false;
    }
    app->applicationDidOpenWindow();
    director().setFrameSize(window->size());
    installRenderer();
    desktop = installHost();
    desktop->setKiosk(options.kiosk);
    // a headless run copies pictures at once, so a shot after a share shows the same every run
    desktop->setCopiesInline(options.headless);
    // a headless run's shared pictures and photos stay with its shots, out of the user's Pictures
    if (options.headless) desktop->setPicturesFolder((fs::path(options.outDir) / "Pictures").string());
    if (seeded) desktop->seedGate(seed);
    // a copy a kill cut off left only a temporary file in the pictures folder
    desktop->removeLeftoverCopies();

    if (!app->applicationDidFinishLaunching()) {
        fail("the game did not start");
        return false;
    }
    // the game picks the design size from the frame (portrait or landscape)
    const engine::Size design = director().getWinSize();
    if (sdl) sdl->setDesignSize(int(design.width), int(design.height));
    startFrame = director().getTotalFrames();
    return true;
}

void Session::Impl::installRenderer() {
    auto renderer = engine::SdlRenderer::create(window->sdlWindow());
    if (renderer) {
        sdl = renderer.get();
        auto g = std::make_unique<FrameGate>(std::move(renderer));
        gate = g.get();
        gate->setDrawingFrame(!options.headless);
        director().setRenderer(std::move(g));
    } else {
        engine::log::warn("no renderer: nothing will be drawn");
        director().setRenderer(std::make_unique<engine::NullRenderer>());
    }
    director().setFrameHook([this] {
        auto& d = director();
        if (desktop && desktop->update(float(d.getAnimationInterval()))) d.setNeedsRedraw();
        // a step that drew nothing has nothing new to show
        if (options.headless || !sdl || !d.didDrawLastStep()) return;
        // the host's dialogs go over the game, then the frame goes to the window
        auto& r = d.getRenderer();
        if (desktop) desktop->drawOverlay(r);
        r.endFrame();
        sdl->present();
    });
}

void Session::Impl::tearDown() {
    if (recording()) {
        if (!recorder.save(options.recordFile, frame(), director().getAnimationInterval())) {
            fail("cannot write the recording " + inQuotes(options.recordFile));
            ++failures;
        }
    }
    audioToOpen = nullptr;
    auto& d = director();
    d.setFrameHook({});
    // the scene's nodes let go of their textures first, then the renderer that backs them goes
    d.reset();
    app.reset();
    // the last settings and pictures saved are on the disk before the game is gone
    engine::BackgroundWriter::instance().finish();
    if (desktop) {
        desktop->finishPendingCopies();
        host::setHost(nullptr);
        desktop = nullptr;
    }
    engine::TextureCache::instance().removeAllTextures();
    d.setRenderer(std::make_unique<engine::NullRenderer>());
    sdl = nullptr;
    gate = nullptr;
    d.startAnimation();
    engine::setAudio(std::make_unique<engine::RecordingAudio>());
    window.reset();
    engine::random::setSource(nullptr);
    engine::random::reseedShuffle();
    setGlobalsProvider({});
}

// ---- input -------------------------------------------------------------------------------------

void Session::Impl::touch(Phase phase, engine::Vec2 design) {
    auto& d = director();
    // one touch at a time: a stray move or up without a down means nothing
    if (phase == Phase::Down && touchDown) return;
    if (phase != Phase::Down && !touchDown) return;
    // the host's dialogs answer touches too
    d.setNeedsRedraw();
    const engine::Vec2 view = d.convertToUI(design);
    lastTouch = design;
    // the host's dialogs sit above the game; whoever took the touch down keeps the whole touch
    switch (phase) {
        case Phase::Down:
            touchDown = true;
            if (recording()) recorder.down(frame(), design);
            hostOwnsTouch = desktop && desktop->handleTouchBegan(0, view);
            if (!hostOwnsTouch) d.handleTouchBegan(0, view);
            break;
        case Phase::Move:
            if (recording()) recorder.move(frame(), design);
            if (hostOwnsTouch) desktop->handleTouchMoved(0, view); else d.handleTouchMoved(0, view);
            break;
        case Phase::Up:
            touchDown = false;
            if (recording()) recorder.up(frame(), design);
            if (hostOwnsTouch) desktop->handleTouchEnded(0, view); else d.handleTouchEnded(0, view);
            hostOwnsTouch = false;
            break;
    }
}

void Session::Impl::backKey() {
    director().setNeedsRedraw();
    if (recording()) recorder.keyBack(frame());
    if (desktop && desktop->handleKeyReleased(engine::KeyCode::Back)) return;
    director().handleKeyReleased(engine::KeyCode::Back);
}

void Session::Impl::key(bool down, engine::KeyCode code) {
    director().setNeedsRedraw();
    if (code == engine::KeyCode::Back) {
        // the game hears the back key on release only
        if (!down) backKey();
        return;
    }
    if (code == engine::KeyCode::QuitChord) {
        // the host's, or nobody's: the game has no use for it
        if (desktop) down ? desktop->handleKeyPressed(code) : desktop->handleKeyReleased(code);
        return;
    }
    if (down) {
        if (!(desktop && desktop->handleKeyPressed(code))) director().handleKeyPressed(code);
    } else {
        if (!(desktop && desktop->handleKeyReleased(code))) director().handleKeyReleased(code);
    }
}

void Session::Impl::handleWindowEvents(bool acceptInput) {
    using T = engine::WindowEvent::Type;
    for (const auto& e : window->poll()) {
        switch (e.type) {
            case T::Quit:
                // a kiosk is left by the parent's chord only, not by the window's close button
                if (options.kiosk) engine::log::info("kiosk: the close request is ignored (hold Ctrl+Shift+Q to quit)");
                else quit = true;
                break;
            case T::Resized: director().setFrameSize(window->size()); break;
            case T::Exposed: director().setNeedsRedraw(); break;
            case T::Background:
                // a finger held while the window goes away would never lift: lift it now
                if (touchDown) touch(Phase::Up, lastTouch);
                // nobody can see the window: nothing is drawn until it is back
                windowShown = false;
                director().setFrameVisible(false);
                app->applicationDidEnterBackground();
                break;
            case T::Foreground:
                windowShown = true;
                director().setFrameVisible(true);
                app->applicationWillEnterForeground();
                break;
            case T::KeyDown:
            case T::KeyUp:
                if (acceptInput) key(e.type == T::KeyDown, e.key);
                break;
            case T::TouchDown:
            case T::TouchMove:
            case T::TouchUp: {
                if (!acceptInput) break;
                // a touch that starts in the bars beside the frame is nobody's, moves and all
                if (e.type == T::TouchDown && !director().isInFrame(e.point)) break;
                const engine::Vec2 design = director().convertToGL(e.point);
                touch(e.type == T::TouchDown ? Phase::Down : e.type == T::TouchMove ? Phase::Move : Phase::Up,
                      design);
                break;
            }
        }
    }
}

// ---- time --------------------------------------------------------------------------------------

void Session::Impl::openAudioAfterFirstStep() {
    if (!audioToOpen) return;
    audioToOpen->openDevice();
    audioToOpen = nullptr;
}

void Session::Impl::step() {
    director().step();
    if (options.headless) return;
    openAudioAfterFirstStep();
    // a script shown in a window plays at the game's own pace
    ++pacedSteps;
    engine::SdlWindow::sleepUntil(paceStart + double(pacedSteps) * director().getAnimationInterval());
    handleWindowEvents(false);
}

// ---- output ------------------------------------------------------------------------------------

bool Session::Impl::ensureOutDir() {
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (ec) {
        fail("cannot create the out folder " + inQuotes(options.outDir) + ": " + ec.message());
        ++failures;
        return false;
    }
    return true;
}

void Session::Impl::drawFrame() {
    auto& d = director();
    auto& r = d.getRenderer();
    if (gate) gate->setDrawingFrame(true);
    r.beginFrame();
    d.drawScene(r);
    if (desktop) desktop->drawOverlay(r);
    r.endFrame();
    if (gate) gate->setDrawingFrame(!options.headless);
}

engine::Image Session::Impl::frameShot() {
    // a picture being copied shows its notice in the shot, whatever the disk's speed
    if (desktop) desktop->finishPendingCopies();
    engine::Image image;
    if (sdl) {
        // the window shows the frame at its own size; a shot is always the design size
        sdl->setFrameDestination(engine::SdlRenderer::FrameDestination::DesignImage);
        drawFrame();
        image = sdl->readFrame();
        sdl->setFrameDestination(engine::SdlRenderer::FrameDestination::Window);
        // the frame is opaque, so its premultiplied pixels are the straight ones
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
        image.premultiplied = false;
    }
    return image;
}

void Session::Impl::shot(const std::string& name) {
    if (!ensureOutDir()) return;
    const engine::Image image = frameShot();
    const std::string path = (fs::path(options.outDir) / (name + ".png")).string();
    if (image.empty() || !image.savePng(path)) {
        fail("cannot write the shot " + inQuotes(path));
        ++failures;
    }
}

void Session::Impl::dump(const std::string& name) {
    if (!ensureOutDir()) return;
    if (desktop) desktop->finishPendingCopies();
    const std::string path = (fs::path(options.outDir) / (name + ".json")).string();
    if (!writeStateDump(path)) {
        fail("cannot write the dump " + inQuotes(path));
        ++failures;
    }
}

// ---- the two ways to run -----------------------------------------------------------------------

void Session::Impl::runScript() {
    using K = ScriptCommand::Kind;
    paceStart = engine::SdlWindow::now();
    const double dt = director().getAnimationInterval();
    for (const auto& c : script) {
        if (ended()) break;
        switch (c.kind) {
            case K::Wait:
                for (long long i = stepsFor(c.seconds, dt); i > 0 && !ended(); --i) step();
                break;
            case K::Tap:
                touch(Phase::Down, c.from);
                step();
                touch(Phase::Up, c.from);
                break;
            case K::Down: touch(Phase::Down, c.from); break;
            case K::Move: touch(Phase::Move, c.from); break;
            case K::Up: touch(Phase::Up, c.from); break;
            case K::Drag: {
                touch(Phase::Down, c.from);
                const long long n = stepsFor(c.seconds, dt);
                for (long long i = 1; i <= n && !ended(); ++i) {
                    step();
                    const float t = float(double(i) / double(n));
                    touch(Phase::Move, c.from + (c.to - c.from) * t);
                }
                touch(Phase::Up, c.to);
                break;
            }
            case K::KeyBack: backKey(); break;
            case K::Shot: shot(c.name); break;
            case K::Dump: dump(c.name); break;
            case K::Quit: quit = true; break;
        }
    }
}

bool Session::Impl::tick() {
    auto& d = director();
    const double dt = d.getAnimationInterval();
    handleWindowEvents(true);
    if (ended()) return false;
    if (options.headless) {
        d.step();
        return !ended();
    }
    // steps fall due on a fixed grid (start + n * dt), so waking late never drifts the pace;
    // after a stall (a debugger, a slow disk) the game skips ahead instead of racing
    const engine::PaceTurn turn = engine::paceSteps(gridStart, dt, gridUsed, engine::SdlWindow::now(), kMaxCatchUpSteps);
    gridUsed = turn.used;
    due = turn.nextDue;
    for (int i = 0; i < turn.steps && !ended(); ++i) {
        // steps that catch up draw nothing but the last
        d.setFrameVisible(windowShown && i == turn.steps - 1);
        d.step();
    }
    if (turn.steps > 0) openAudioAfterFirstStep();
    return !ended();
}

void Session::Impl::runInteractive() {
    // with vsync the present itself waits for the screen and the sleep that follows is short
    restartPace();
    while (tick()) {
        if (!options.headless) engine::SdlWindow::sleepUntil(due);
    }
}

// ---- Session -----------------------------------------------------------------------------------

Session::Session(Options options, std::vector<ScriptCommand> script) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->script = std::move(script);
}

Session::~Session() = default;

int Session::run(const ApplicationFactory& makeApp) {
    auto& m = *impl_;
    const StopSignals signals;
    if (!m.setUp(makeApp)) {
        m.tearDown();
        return 1;
    }
    const bool scripted = !m.options.scriptFile.empty();
    if (scripted) m.runScript(); else m.runInteractive();
    const int stoppedBy = StopSignals::caught();
    m.tearDown();
    if (stoppedBy != 0 && scripted) {
        // whatever the script was to check was not all done: not a success
        fail(std::string("stopped by ") + StopSignals::name(stoppedBy) + " before the script's end");
        return 128 + stoppedBy;
    }
    if (stoppedBy != 0) engine::log::info(std::string("stopped by ") + StopSignals::name(stoppedBy));
    return m.failures > 0 ? 1 : 0;
}

void Session::setHostInstaller(HostInstaller install) { impl_->installHost = std::move(install); }

bool Session::start(const ApplicationFactory& makeApp) {
    if (!impl_->setUp(makeApp)) {
        impl_->tearDown();
        return false;
    }
    impl_->restartPace();
    return true;
}

bool Session::tick() { return impl_->tick(); }

void Session::handleInput() {
    if (!impl_->ended()) impl_->handleWindowEvents(true);
}

void Session::play(const std::vector<ScriptCommand>& commands) {
    auto& m = *impl_;
    m.script = commands;
    m.paceStart = engine::SdlWindow::now();
    m.pacedSteps = 0;
    // scripted steps run back to back; the real-time ones go on from here
    const bool headless = m.options.headless;
    m.options.headless = true;
    if (m.gate) m.gate->setDrawingFrame(false);
    m.runScript();
    m.options.headless = headless;
    if (m.gate) m.gate->setDrawingFrame(!headless);
    m.restartPace();
    // the window shows where the script left the game
    Impl::director().setNeedsRedraw();
}

engine::Image Session::frameShot() { return impl_->frameShot(); }

void Session::backKey() { impl_->backKey(); }

int Session::finish() {
    impl_->tearDown();
    return impl_->failures > 0 ? 1 : 0;
}

int runTiara(const std::vector<std::string>& args, const ApplicationFactory& makeApp) {
    OptionsResult parsed = parseOptions(args);
    if (!parsed.ok()) {
        fail(parsed.error + " (see tiara --help)");
        return 2;
    }
    Options& o = parsed.options;
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (std::error_code ec; !o.assetsDir.empty() && !fs::is_directory(o.assetsDir, ec)) {
        fail("no assets folder " + inQuotes(o.assetsDir));
        return 2;
    }
    std::vector<ScriptCommand> commands;
    if (!o.scriptFile.empty()) {
        std::string text;
        if (!readFile(o.scriptFile, text)) {
            fail("cannot read the script " + inQuotes(o.scriptFile));
            return 2;
        }
        ScriptResult script = parseScript(text);
        if (!script.ok()) {
            fail(printable(o.scriptFile) + ":" + std::to_string(script.errorLine) + ": " + script.error);
            return 2;
        }
        commands = std::move(script.commands);
    }
    // files and folders the run would fail on are refused now, before anything runs
    if (const std::string refused = refusedOptions(o); !refused.empty()) {
        fail(refused);
        return 2;
    }
    Session session(std::move(o), std::move(commands));
    return session.run(makeApp);
}

}  // namespace tiara
