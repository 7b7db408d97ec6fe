#include "frame/GameLauncher.h"

#include "frame/Globals.h"
#include "Host.h"
#include "frame/Mainscreen.h"

using namespace engine;

GameLauncher::GameLauncher() = default;
GameLauncher::~GameLauncher() = default;

void GameLauncher::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisampling = false;
    Application::setGLContextAttrs(attrs);
}

namespace {
// a file in the writable folder shadows a packaged asset of the same name
void lookInWritableFolderFirst() {
    auto& files = FileUtils::instance();
    files.setSearchPaths({files.writablePath()});
}
}  // namespace

void GameLauncher::applicationDidOpenWindow() {
    lookInWritableFolderFirst();
    // the title's pictures decode while the renderer starts, so its first frame waits for none of
    // them: the largest on a thread of its own, the others together on another
    std::vector<std::string> pictures = Mainscreen::firstFramePictures();
    auto& cache = TextureCache::instance();
    cache.preloadInBackground({pictures.front()});
    cache.preloadInBackground({pictures.begin() + 1, pictures.end()});
}

bool GameLauncher::applicationDidFinishLaunching() {
    auto& director = Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);

    lookInWritableFolderFirst();
    auto& files = FileUtils::instance();
    // a save cut short last time (the game killed mid-write) left its temporary file behind
    FileUtils::removeStaleTemporaries(files.writablePath());

    auto& store = KeyValueStore::instance();
    store.setFloat(kKeyAdScaleRatio, 1.0f);
    store.flush();

    const Size frame = director.getFrameSize();
    if (frame.width > frame.height) {
        director.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    } else {
        director.setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    }

    audio().playBackgroundMusic("music_game.mp3", true);
    audio().setBackgroundMusicVolume(kMusicVolumeOn);

    director.runWithScene(Mainscreen::createScene().get());
    return true;
}

void GameLauncher::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
    audio().pauseBackgroundMusic();
    audio().pauseAllEffects();
}

void GameLauncher::applicationWillEnterForeground() {
    Director::instance().startAnimation();
    audio().resumeBackgroundMusic();
    audio().resumeAllEffects();
}

void GameLauncher::ShowFullAd() {
    host::noteCall("showFullAd");
    host::current().showFullAd();
}

void GameLauncher::ExitPopUp() {
    host::noteCall("showExitDialog");
    host::current().showExitDialog();
}

void GameLauncher::OpenKeyBackDialog() {
    host::noteCall("OpenKeyBackDialog");
    host::current().OpenKeyBackDialog();
}

void GameLauncher::ShowShareDailog() {
    host::noteCall("ShowShareDailog");
    host::current().ShowShareDailog();
}

void GameLauncher::SaveImageToAlbum() {
    host::noteCall("SaveImageToAlbum");
    host::current().SaveImageToAlbum();
}

std::unique_ptr<Application> createGameApplication() { return std::make_unique<GameLauncher>(); }

namespace {
std::unique_ptr<GameLauncher>& startedLauncher() {
    // Made on first use and kept for the process, starting out empty.
    static std::unique_ptr<GameLauncher> launcher;
    return launcher;
}
}  // namespace

GameLauncher& startGameLauncher() {
    // exactly one exists: the old one goes before the new one takes the platform hooks
    auto& launcher = startedLauncher();
    // Assigning alone would construct the new launcher before destroying the old one, so two would
    // exist for a moment.
    launcher.reset();
    launcher = std::make_unique<GameLauncher>();
    return *launcher;
}

// Has no effect when no launcher was started.
void stopGameLauncher() { startedLauncher().reset(); }
