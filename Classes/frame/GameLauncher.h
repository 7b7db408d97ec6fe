#pragma once

#include <memory>

#include "engine/Engine.h"

/// The game's application object: display, file lookup and music at start-up, then the main
/// screen; pauses and resumes with the app. Also the five host calls.
class GameLauncher : public engine::Application {
public:
    GameLauncher();
    ~GameLauncher() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
    /// Sets up the file lookup and starts decoding the title screen's pictures in the background.
    void applicationDidOpenWindow() override;

    // Host calls; each returns at once and changes no game state.
    /// Host "showFullAd".
    static void ShowFullAd();
    /// Host "showExitDialog".
    static void ExitPopUp();
    /// Host "OpenKeyBackDialog".
    static void OpenKeyBackDialog();
    /// Host "ShowShareDailog".
    static void ShowShareDailog();
    /// Host "SaveImageToAlbum".
    static void SaveImageToAlbum();
};

/// The one game application (an earlier one, if the caller still holds it, should be dropped
/// first: exactly one exists).
std::unique_ptr<engine::Application> createGameApplication();

/// The start-up entry (the host initialising the native side): creates the one GameLauncher,
/// which the library keeps until the next call or stopGameLauncher(); an existing one is
/// destroyed first and replaced.
GameLauncher& startGameLauncher();
/// Destroys the launcher made by startGameLauncher(), if any.
void stopGameLauncher();
